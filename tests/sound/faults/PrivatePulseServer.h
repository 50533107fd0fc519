// A PulseAudio server of the test's own: a null sink, its socket in a scratch folder,
// anonymous clients. The test can stop it (SIGSTOP, as a server that hangs), let it go on,
// kill it and start it again on the same socket. Not every machine can start one; Started()
// says.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::testing {

class PrivatePulseServer {
 public:
  explicit PrivatePulseServer(std::filesystem::path dir)
      : dir_(std::move(dir)), socket_(dir_ / "native") {
    Start();
  }
  PrivatePulseServer(const PrivatePulseServer&) = delete;
  PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;
  ~PrivatePulseServer() { End(SIGTERM); }

  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] std::string Address() const { return "unix:" + socket_.string(); }
  [[nodiscard]] std::filesystem::path Log() const { return dir_ / "server.log"; }

  // As a server that hangs: it keeps its connections and answers nothing.
  void Stop() const { Signal(SIGSTOP); }
  void Continue() const { Signal(SIGCONT); }
  // As a server that crashes: its clients see the connection go.
  void Kill() { End(SIGKILL); }
  // A new server on the same socket, as a desktop session restarts it.
  bool Restart() {
    End(SIGKILL);
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
    Start();
    return started_;
  }

 private:
  void Start() {
    started_ = false;
    // Should the test die before it ends the server, the server ends itself once idle.
    std::vector<std::string> args{
        "pulseaudio",
        "--daemonize=no",
        "-n",
        "--exit-idle-time=20",
        "--use-pid-file=no",
        "--log-target=file:" + Log().string(),
        "-L",
        "module-native-protocol-unix socket=" + socket_.string() + " auth-anonymous=1",
        "-L",
        "module-null-sink"};
    // Its configuration and runtime files stay in the scratch folder.
    std::vector<std::string> env{"HOME=" + dir_.string(), "XDG_RUNTIME_DIR=" + dir_.string()};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      if (!text.starts_with("HOME=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
          !text.starts_with("PULSE_")) {
        env.emplace_back(text);
      }
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    if (::posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
      return;
    }
    // The socket is made and listened on in one step, once the server has read its
    // arguments; a server that gives up ends before that.
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < giveUp) {
      std::error_code ec;
      if (std::filesystem::exists(socket_, ec)) {
        started_ = true;
        return;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  void Signal(int signal) const {
    if (pid_ > 0) {
      ::kill(pid_, signal);
    }
  }

  void End(int signal) {
    if (pid_ <= 0) {
      return;
    }
    // A stopped server would not act on SIGTERM.
    ::kill(pid_, SIGCONT);
    ::kill(pid_, signal);
    int status = 0;
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    started_ = false;
  }

  std::filesystem::path dir_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace velmora::testing
