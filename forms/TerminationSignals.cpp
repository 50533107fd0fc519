#include "forms/TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace velmora {

namespace {

// The write end of the pair: a signal handler may only write a byte to it.
int signalWriteFd = -1;

void OnSignal(int signal) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalWriteFd, &byte, 1);
  // A second signal, should the first not end the program, ends it the default way.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

}  // namespace

void CloseOnTerminationSignals(std::function<void()> onSignal) {
  std::array<int, 2> fds{};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()) != 0) {
    return;  // the program still runs; a signal then ends it the default way
  }
  signalWriteFd = fds[0];
  auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [fd = fds[1], onSignal = std::move(onSignal)] {
                     char byte = 0;
                     [[maybe_unused]] const auto got = ::read(fd, &byte, 1);
                     onSignal();
                   });

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace velmora
