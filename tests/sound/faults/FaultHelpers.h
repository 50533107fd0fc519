// What the sound fault tests share: the process state a fault is set up in (an environment
// variable, the current folder), put back when the test ends, damaged files, and a sound
// server that hangs.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sound/MidiOutput.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "sound/testing/RecordingOutput.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::testing {

using velmora::ForwardingRecorder;

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

// Four bytes of a little-endian size field, as RIFF chunks give them.
inline std::string Le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFFU);
  }
  return bytes;
}

inline std::optional<std::filesystem::path> SystemSoundFont() {
  return FindSoundFont(DefaultSoundFontCandidates());
}

// The first `bytes` of a real SoundFont: the header is right, the rest is gone.
inline std::string CutShort(const std::filesystem::path& soundFont,
                            std::size_t bytes = std::size_t{64} * 1024) {
  std::ifstream in(soundFont, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// The options of an output that finds `soundFonts` and tries only `drivers`.
inline FluidSynthOutputOptions Options(std::vector<std::filesystem::path> soundFonts,
                                       std::vector<std::string> drivers) {
  FluidSynthOutputOptions options;
  options.soundFontCandidates = std::move(soundFonts);
  options.audioDrivers = std::move(drivers);
  return options;
}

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
