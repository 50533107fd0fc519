// Whether the PulseAudio server answers, asked without ever blocking for long. libpulse's
// own connect, which FluidSynth's pulseaudio driver makes, waits 30 s for a server that takes
// the connection and never replies, and the program opens its output on the user-interface
// thread.
#pragma once

#include <chrono>
#include <string>

namespace velmora {

enum class PulseServerAnswer {
  Ready,    // the server took the connection and finished the handshake
  Refused,  // there is no server (no socket, nothing listening) or it said no
  Silent,   // the server took the connection and did not answer before the deadline
};

struct PulseServerProbe {
  PulseServerAnswer answer = PulseServerAnswer::Refused;
  // The address last tried, as libpulse names it; empty when it never got that far.
  std::string server;
  // libpulse's text for a refused connection; empty otherwise.
  std::string reason;
};

// Connects to `server` the way FluidSynth's pulseaudio driver does: empty means libpulse's
// own choice (PULSE_SERVER, the client.conf default, the usual sockets), with autospawn as
// the client configuration says. Gives up once `deadline` has passed.
[[nodiscard]] PulseServerProbe ProbePulseServer(const std::string& server,
                                                std::chrono::milliseconds deadline);

}  // namespace velmora
