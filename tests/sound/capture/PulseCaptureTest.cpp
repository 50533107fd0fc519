// Recording from a sound server of the test's own: what it says when there is no server, no
// input or no permission, and the samples of a tone played into its null sink reaching the
// tuner on the capture thread.
#include "sound/capture/PulseCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "listen/LiveListener.h"
#include "listen/NotePitch.h"
#include "tests/support/ListenSignals.h"
#include "tests/support/NullSinkPlayer.h"
#include "tests/support/PrivatePulseServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::NullSinkPlayer;
using testing::PrivatePulseServer;
using testing::TempFolder;

// The servers are the tests' own, on a machine that may be busy with other builds: the capture
// waits long for them rather than calling a slow answer no answer.
constexpr auto kServerDeadline = 30s;

// A TCP port on the loopback that nobody listens on now: the one the system picks for port 0.
int FreeTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return 0;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

TEST(PulseCapture, NoServerIsNamedAsSuch) {
  PulseCapture capture("unix:/nonexistent/velmora");
  const CaptureAvailability availability = capture.Query();
  EXPECT_EQ(availability.problem, CaptureProblem::NoServer);
  EXPECT_FALSE(availability.detail.empty());
  EXPECT_TRUE(availability.sources.empty());
  EXPECT_EQ(capture.Start({}, 44100, [](std::span<const float>) {}), CaptureProblem::NoServer);
  EXPECT_FALSE(capture.Recording());
}

TEST(PulseCapture, OutputMonitorsAloneAreNoInput) {
  const TempFolder dir;
  PrivatePulseServer server(dir.Path());
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  PulseCapture capture(server.Address(), kServerDeadline);
  const CaptureAvailability availability = capture.Query();
  EXPECT_EQ(availability.problem, CaptureProblem::NoSource) << availability.detail;
  ASSERT_EQ(availability.sources.size(), 1U);
  EXPECT_EQ(availability.sources[0].name, "null.monitor");
  EXPECT_TRUE(availability.sources[0].monitor);
  EXPECT_EQ(ChooseInput(availability), "");
  // Named, a monitor still records.
  EXPECT_EQ(capture.Start("null.monitor", 44100, [](std::span<const float>) {}),
            CaptureProblem::None);
  EXPECT_TRUE(capture.Recording());
  EXPECT_EQ(capture.SourceName(), "null.monitor");
  EXPECT_EQ(capture.Start("no.such.source", 44100, [](std::span<const float>) {}),
            CaptureProblem::NoSource);
  EXPECT_FALSE(capture.Recording());
}

TEST(PulseCapture, RefusedClientIsToldAccessRefused) {
  const TempFolder dir;
  // Over TCP the server cannot see who the client is, so it asks for its cookie, and the test's
  // cookie is not the server's.
  // A port the system has just found free; should another program take it before the server
  // listens, the server cannot start, and another port is tried.
  std::unique_ptr<PrivatePulseServer> server;
  int port = 0;
  for (int attempt = 0; attempt < 5 && (server == nullptr || !server->Started()); ++attempt) {
    server.reset();
    port = FreeTcpPort();
    ASSERT_GT(port, 0) << "no free TCP port";
    server = std::make_unique<PrivatePulseServer>(
        dir.Path(),
        std::vector<std::string>{
            "module-native-protocol-tcp listen=127.0.0.1 port=" + std::to_string(port) +
            " auth-anonymous=0 auth-cookie=" + (dir.Path() / "server-cookie").string()});
  }
  if (!server->Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  const auto cookie = dir.Path() / "client-cookie";
  std::ofstream(cookie) << std::string(256, 'x');
  const testing::ScopedEnv env("PULSE_COOKIE", cookie.c_str());
  PulseCapture capture("tcp:127.0.0.1:" + std::to_string(port), kServerDeadline);
  const CaptureAvailability availability = capture.Query();
  EXPECT_EQ(availability.problem, CaptureProblem::AccessRefused)
      << availability.detail << "\nthe server's log:\n"
      << std::string(std::istreambuf_iterator<char>(std::ifstream(server->Log()).rdbuf()), {});
}

TEST(PulseCapture, TonePlayedIntoTheSinkReachesTheTuner) {
  const TempFolder dir;
  PrivatePulseServer server(dir.Path());
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  listen::LiveListener listener(44100, 22050);
  std::atomic<long> blocks{0};
  PulseCapture capture(server.Address(), kServerDeadline);
  ASSERT_EQ(capture.Start("null.monitor", 44100,
                          [&](std::span<const float> samples) {
                            listener.Feed(samples);
                            blocks.fetch_add(1, std::memory_order_relaxed);
                          }),
            CaptureProblem::None);
  // The A string, 110 Hz.
  NullSinkPlayer player(server.Address(), testing::SteadyTone(110.0, 0.1, 1.5));
  double heard = 0;
  // In real time, however slowly a busy machine lets the player and the capture run.
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (heard == 0 && std::chrono::steady_clock::now() < giveUp) {
    listen::PitchReading reading;
    while (listener.PopReading(reading)) {
      if (reading.valid) {
        heard = reading.hz;
      }
    }
    std::this_thread::sleep_for(10ms);
  }
  player.Wait();
  EXPECT_TRUE(player.Error().empty()) << player.Error();
  ASSERT_GT(heard, 0) << "no reading in 60 s";
  EXPECT_NEAR(listen::CentsBetween(heard, 110.0), 0.0, 1.0);

  capture.Stop();
  EXPECT_FALSE(capture.Recording());
  const long stopped = blocks.load();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(blocks.load(), stopped) << "samples arrived after Stop";
}

}  // namespace
}  // namespace velmora
