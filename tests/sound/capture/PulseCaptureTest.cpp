// Recording from a sound server of the test's own: what it says when there is no server, no
// input or no permission, and the samples of a tone played into its null sink reaching the
// tuner on the capture thread.
#include "sound/capture/PulseCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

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
  PulseCapture capture(server.Address());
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
  std::random_device random;
  const int port = 20000 + static_cast<int>(random() % 20000);
  PrivatePulseServer server(
      dir.Path(), {"module-native-protocol-tcp listen=127.0.0.1 port=" + std::to_string(port) +
                   " auth-anonymous=0 auth-cookie=" + (dir.Path() / "server-cookie").string()});
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  const auto cookie = dir.Path() / "client-cookie";
  std::ofstream(cookie) << std::string(256, 'x');
  const testing::ScopedEnv env("PULSE_COOKIE", cookie.c_str());
  PulseCapture capture("tcp:127.0.0.1:" + std::to_string(port));
  const CaptureAvailability availability = capture.Query();
  EXPECT_EQ(availability.problem, CaptureProblem::AccessRefused) << availability.detail;
}

TEST(PulseCapture, TonePlayedIntoTheSinkReachesTheTuner) {
  const TempFolder dir;
  PrivatePulseServer server(dir.Path());
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  listen::LiveListener listener(44100, 22050);
  std::atomic<long> blocks{0};
  PulseCapture capture(server.Address());
  ASSERT_EQ(capture.Start("null.monitor", 44100,
                          [&](std::span<const float> samples) {
                            listener.Feed(samples);
                            blocks.fetch_add(1, std::memory_order_relaxed);
                          }),
            CaptureProblem::None);
  // The A string, 110 Hz.
  NullSinkPlayer player(server.Address(), testing::SteadyTone(110.0, 0.1, 1.5));
  double heard = 0;
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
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
  ASSERT_GT(heard, 0) << "no reading in 10 s";
  EXPECT_NEAR(listen::CentsBetween(heard, 110.0), 0.0, 1.0);

  capture.Stop();
  EXPECT_FALSE(capture.Recording());
  const long stopped = blocks.load();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(blocks.load(), stopped) << "samples arrived after Stop";
}

}  // namespace
}  // namespace velmora
