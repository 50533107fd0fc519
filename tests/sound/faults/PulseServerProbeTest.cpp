// Asking the PulseAudio server whether it answers, for each way it can be there
// or not, and the synthesiser output playing through a server that does answer:
// the question asked first must not keep a working server from being used.
#include "sound/pulse/PulseServerProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "FaultHelpers.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "tests/support/PrivatePulseServer.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HungPulseServer;
using testing::PrivatePulseServer;
using testing::ScopedEnv;
using testing::TempFolder;

enum class Server { SocketMissing, PlainFile, PortClosed, Hung, Answering };

struct ProbeCase {
  const char* name;
  Server server;
  // Long enough for a server that is still starting; the probe ends at its answer.
  std::chrono::milliseconds deadline;
  PulseServerAnswer expected;
};

void PrintTo(const ProbeCase& row, std::ostream* os) {
  *os << row.name;
}

class ProbeOfTheServer : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeOfTheServer, Answers) {
  const ProbeCase& c = GetParam();
  const TempFolder dir;
  std::unique_ptr<ScopedEnv> env;
  std::unique_ptr<HungPulseServer> hung;
  std::unique_ptr<PrivatePulseServer> answering;
  std::string address;
  switch (c.server) {
    case Server::SocketMissing:
      address = "unix:" + (dir.Path() / "none").string();
      break;
    case Server::PlainFile:
      std::ofstream(dir.Path() / "plain") << "x";
      address = "unix:" + (dir.Path() / "plain").string();
      break;
    case Server::PortClosed:
      address = "tcp:127.0.0.1:1";
      break;
    case Server::Hung:
      hung = std::make_unique<HungPulseServer>(dir.Path() / "native");
      ASSERT_TRUE(hung->Listening());
      address = hung->Address();
      break;
    case Server::Answering:
      answering = std::make_unique<PrivatePulseServer>(dir.Path());
      if (!answering->Started()) {
        GTEST_SKIP() << "no PulseAudio server could be started here";
      }
      address = answering->Address();
      break;
  }
  env = std::make_unique<ScopedEnv>("PULSE_SERVER", address.c_str());

  const PulseServerProbe probe = ProbePulseServer("", c.deadline);
  EXPECT_EQ(probe.answer, c.expected);
  if (c.expected == PulseServerAnswer::Silent) {
    EXPECT_EQ(probe.server, address) << "the probe does not name the server that did not answer";
  }
  if (c.expected == PulseServerAnswer::Refused) {
    EXPECT_FALSE(probe.reason.empty()) << "nothing says why the server could not be reached";
  }
}

const ProbeCase kProbeCases[] = {
    {"MissingSocketTakenForAServer", Server::SocketMissing, 10s, PulseServerAnswer::Refused},
    {"PlainFileTakenForAServer", Server::PlainFile, 10s, PulseServerAnswer::Refused},
    {"ClosedPortTakenForAServer", Server::PortClosed, 10s, PulseServerAnswer::Refused},
    {"HungServerTakenForAnAnswer", Server::Hung, 300ms, PulseServerAnswer::Silent},
    {"AnsweringServerNotRecognised", Server::Answering, 10s, PulseServerAnswer::Ready},
};

INSTANTIATE_TEST_SUITE_P(Servers, ProbeOfTheServer, ::testing::ValuesIn(kProbeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The server FluidSynth is given wins over the environment, as it does for its driver.
TEST(ProbeOfTheServer, NamedServerWinsOverTheEnvironment) {
  const TempFolder dir;
  const HungPulseServer hung(dir.Path() / "native");
  ASSERT_TRUE(hung.Listening());
  const PulseServerProbe probe = ProbePulseServer("unix:" + (dir.Path() / "none").string(), 10s);
  EXPECT_EQ(probe.answer, PulseServerAnswer::Refused);
}

TEST(OutputThroughAServerThatAnswers, PlaysThroughPulseaudio) {
  const auto soundFont = FindSoundFont(DefaultSoundFontCandidates());
  if (!soundFont) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  const PrivatePulseServer server(dir.Path());
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  const ScopedEnv env("PULSE_SERVER", server.Address().c_str());
  FluidSynthOutputOptions options;
  options.soundFontCandidates = {*soundFont};
  // A server that has just started may be slow to answer its first clients.
  options.pulseAnswerDeadline = 10s;
  FluidSynthOutput output(options);
  ASSERT_EQ(output.Open(), 0U) << ::testing::PrintToString(output.Diagnostics());
  EXPECT_EQ(output.AudioDriver(), "pulseaudio");
  EXPECT_EQ(output.Close(), 0U);
}

}  // namespace
}  // namespace velmora
