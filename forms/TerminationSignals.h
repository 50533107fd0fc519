// A desktop session that ends sends SIGTERM (and a terminal's Ctrl+C sends
// SIGINT): the program then closes its main window as if the user had, so the
// settings are stored and the sound stops cleanly. A second signal ends it at once.
#pragma once

#include <functional>

namespace velmora {

// Calls `onSignal` on the user-interface thread when SIGTERM or SIGINT arrives.
// Call once, after the application object exists.
void CloseOnTerminationSignals(std::function<void()> onSignal);

}  // namespace velmora
