// What the sound fault tests share: the process state a fault is set up in (an environment
// variable, the current folder), put back when the test ends, and a sound server
// that hangs.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sound/MidiOutput.h"
#include "sound/testing/RecordingOutput.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::testing {

using velmora::ForwardingRecorder;

// FluidSynth's "file" audio driver writes what it renders into the current
// folder; the tests that use it to get past the audio step run in a scratch one.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }

 private:
  std::filesystem::path old_;
};

// A PulseAudio server that takes every connection and never answers, as a hung
// one does: the kernel accepts the connections into the socket's backlog and
// nothing ever reads them. PULSE_SERVER points at it while it lives.
class HungPulseServer {
 public:
  explicit HungPulseServer(const std::filesystem::path& socketPath)
      : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (listener_ < 0 || path.size() >= sizeof(address.sun_path)) {
      return;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, kBacklog) != 0) {
      return;
    }
    address_ = "unix:" + path;
    env_ = std::make_unique<ScopedEnv>("PULSE_SERVER", address_.c_str());
  }
  HungPulseServer(const HungPulseServer&) = delete;
  HungPulseServer& operator=(const HungPulseServer&) = delete;
  ~HungPulseServer() {
    if (listener_ >= 0) {
      ::close(listener_);
    }
  }

  [[nodiscard]] bool Listening() const { return env_ != nullptr; }
  // As PULSE_SERVER names it.
  [[nodiscard]] const std::string& Address() const { return address_; }

  // The connections made to it since the last call, closed or not: a client that
  // gave up has still knocked.
  int TakeConnections() {
    int count = 0;
    for (int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0;
         connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) {
      ::close(connection);
      ++count;
    }
    return count;
  }

 private:
  // More than any test makes between two counts.
  static constexpr int kBacklog = 64;
  int listener_;
  std::string address_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace velmora::testing
