// A PulseAudio server of the test's own: a null sink named "null" (whose monitor, "null.monitor",
// records what is played into it), its socket in a scratch folder, anonymous clients, and any
// further modules the test asks for. The test can stop it (SIGSTOP, as a server that hangs), let it
// go on, kill it and start it again on the same socket. Not every machine can start one; Started()
// says.
#pragma once

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  // `moreModules`: further modules with their arguments, as `-L` takes them.
  explicit PrivatePulseServer(std::filesystem::path dir, std::vector<std::string> moreModules = {})
      : dir_(std::move(dir)), socket_(dir_ / "native"), moreModules_(std::move(moreModules)) {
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
    std::vector<std::string> args{"pulseaudio",
                                  "--daemonize=no",
                                  "-n",
                                  "--exit-idle-time=60",
                                  "--use-pid-file=no",
                                  "--log-target=file:" + Log().string(),
                                  "-L",
                                  "module-null-sink sink_name=null"};
    for (const std::string& module : moreModules_) {
      args.emplace_back("-L");
      args.push_back(module);
    }
    // The socket last: modules load in order, so once it takes connections every other module
    // (a sink, a TCP listener) is there too, however slowly a loaded machine started them.
    args.emplace_back("-L");
    args.push_back("module-native-protocol-unix socket=" + socket_.string() + " auth-anonymous=1");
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
    // Ready once the socket takes a connection (the file appears a moment before the server
    // listens on it); a server that gives up, say on a module that cannot load, ends before.
    // A loaded machine may take long to start it, hence the generous deadline.
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (Accepts()) {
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

  [[nodiscard]] bool Accepts() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    if (path.size() >= sizeof(address.sun_path)) {
      ::close(fd);
      return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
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
  std::vector<std::string> moreModules_;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace velmora::testing
