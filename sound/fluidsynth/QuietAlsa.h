// Keeps the ALSA library from writing its own error lines to the terminal.
#pragma once

namespace velmora {

// When the alsa driver is tried on a machine without a sound card, the ALSA library prints
// several lines to standard error on every attempt; FluidSynth's log already says what
// failed. This turns that printing off for the process (does nothing when built without ALSA).
void QuietAlsaErrors();

}  // namespace velmora
