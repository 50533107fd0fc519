// What the sound fault tests share: the process state a fault is set up in (an environment
// variable, the current folder), put back when the test ends, damaged files, and a sound
// server that hangs.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

// A PulseAudio server that answers and then stalls: stands in front of a real server at a socket
// of its own, passes every byte both ways, and once the server has sent `answers` packets to its
// clients calls `stall` (which stops the server with SIGSTOP) so that nothing after them is
// answered. One answer is the reply to a client's greeting; two leave the client connected and
// its stream's creation unanswered. PULSE_SERVER points at it while it lives. It passes no file
// descriptors, so its clients are set (PULSE_CLIENTCONFIG) to share no memory with the server.
class PulseServerThatStalls {
 public:
  PulseServerThatStalls(const std::filesystem::path& socketPath, std::string serverSocket,
                        int answers, std::function<void()> stall)
      : serverSocket_(std::move(serverSocket)), answersLeft_(answers), stall_(std::move(stall)) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::string path = socketPath.string();
    if (listener_ < 0 || !Bind(listener_, path)) {
      return;
    }
    address_ = "unix:" + path;
    const std::string clientConfig = path + ".conf";
    WriteBytes(clientConfig, "enable-shm = no\nenable-memfd = no\n");
    config_ = std::make_unique<ScopedEnv>("PULSE_CLIENTCONFIG", clientConfig.c_str());
    env_ = std::make_unique<ScopedEnv>("PULSE_SERVER", address_.c_str());
    relay_ = std::thread([this] { Relay(); });
  }
  PulseServerThatStalls(const PulseServerThatStalls&) = delete;
  PulseServerThatStalls& operator=(const PulseServerThatStalls&) = delete;
  ~PulseServerThatStalls() {
    done_ = true;
    if (relay_.joinable()) {
      relay_.join();
    }
    for (const Pair& pair : pairs_) {
      ::close(pair.client);
      ::close(pair.server);
    }
    if (listener_ >= 0) {
      ::close(listener_);
    }
  }

  [[nodiscard]] bool Listening() const { return env_ != nullptr; }
  [[nodiscard]] const std::string& Address() const { return address_; }
  // Whether the server has given all its answers and been stopped.
  [[nodiscard]] bool Stalled() const { return stalled_; }

 private:
  static constexpr std::size_t kHeaderBytes = 20;  // five big-endian words, the first the length

  struct Pair {
    int client;
    int server;
    // Where the server's stream of packets stands: the header read so far, the payload left.
    std::array<unsigned char, kHeaderBytes> header{};
    std::size_t headerRead = 0;
    std::size_t payloadLeft = 0;
    bool gone = false;
  };

  static bool Bind(int fd, const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
      return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
           ::listen(fd, 16) == 0;
  }

  [[nodiscard]] int ConnectToServer() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, serverSocket_.c_str(),
                std::min(serverSocket_.size() + 1, sizeof(address.sun_path) - 1));
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  // Counts the server's packets in what it sent, and stops it after the last answer.
  void Count(Pair& pair, const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
      if (pair.payloadLeft > 0) {
        const std::size_t step = std::min(pair.payloadLeft, size - i);
        pair.payloadLeft -= step;
        i += step;
      } else {
        pair.header.at(pair.headerRead++) = bytes[i++];
        if (pair.headerRead < kHeaderBytes) {
          continue;
        }
        pair.headerRead = 0;
        pair.payloadLeft = (std::size_t{pair.header[0]} << 24U) |
                           (std::size_t{pair.header[1]} << 16U) |
                           (std::size_t{pair.header[2]} << 8U) | std::size_t{pair.header[3]};
      }
      if (pair.headerRead == 0 && pair.payloadLeft == 0 && --answersLeft_ == 0) {
        stall_();
        stalled_ = true;
      }
    }
  }

  void Relay() {
    std::array<unsigned char, 65536> buffer{};
    while (!done_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Pair& pair : pairs_) {
        fds.push_back({pair.client, POLLIN, 0});
        fds.push_back({pair.server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 50) <= 0) {
        continue;
      }
      if ((fds[0].revents & POLLIN) != 0) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = client >= 0 ? ConnectToServer() : -1;
        if (server >= 0) {
          pairs_.push_back({client, server});
        } else if (client >= 0) {
          ::close(client);
        }
        continue;
      }
      for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& pair = pairs_[i];
        for (const bool fromServer : {false, true}) {
          if ((fds[1 + 2 * i + (fromServer ? 1 : 0)].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
          }
          const int from = fromServer ? pair.server : pair.client;
          const int to = fromServer ? pair.client : pair.server;
          const ssize_t got = ::read(from, buffer.data(), buffer.size());
          if (got <= 0) {
            // One side went: so does the other.
            pair.gone = true;
            break;
          }
          if (fromServer && !stalled_) {
            Count(pair, buffer.data(), static_cast<std::size_t>(got));
          }
          (void)::send(to, buffer.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL);
        }
      }
      std::erase_if(pairs_, [](const Pair& pair) {
        if (pair.gone) {
          ::close(pair.client);
          ::close(pair.server);
        }
        return pair.gone;
      });
    }
  }

  std::string serverSocket_;
  int answersLeft_;
  std::function<void()> stall_;
  int listener_ = -1;
  std::string address_;
  std::unique_ptr<ScopedEnv> config_;
  std::unique_ptr<ScopedEnv> env_;
  std::vector<Pair> pairs_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stalled_{false};
  std::thread relay_;
};

}  // namespace velmora::testing
