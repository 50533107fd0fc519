// The chord chart tool run as a guitarist or a script runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChartRun.h"
#include "tests/support/TempFolder.h"

#include "core/ChordFormulas.h"
#include "core/VoicingList.h"

namespace {

using velmora::testing::ChartRun;

// The arguments are one command line, split as a shell does it, so a list of actions has to stand
// in single quotes to reach --do as one word.
ChartRun RunChart(const std::string& args) {
  return velmora::testing::RunChart(VELMORA_CHART_BINARY, args);
}

// Where the tool's standard output goes in RunChartDirect.
enum class Output { Captured, DevFull, Closed };

// What RunChartDirect brings back. Unlike ChartRun it keeps the two streams apart, so a test can
// tell a message from output.
struct DirectRun {
  // Stays -1 when the pipes or the child could not be made, and is -1 too when a signal ended the
  // child, so it cannot pass for an exit status of 0, 1 or 2.
  int status = -1;
  std::string out;  // standard output, when captured
  std::string err;  // standard error
};

// Reads both pipes to their ends at once, so that a child filling one while
// the other is read cannot stall.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
  // The slots of fds and into match by index: what arrives on fds[i] is appended to *into[i].
  std::array<pollfd, 2> fds = {pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
  std::array<std::string*, 2> into = {&out, &err};
  std::array<char, 4096> buf{};
  int open = 2;
  // Poll waits without a time limit, so the loop ends only when both pipes have reached their end.
  // The caller must have closed its own copies of the write ends before this, or the end never
  // comes.
  while (open > 0 && ::poll(fds.data(), fds.size(), -1) > 0) {
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      // A pipe whose writer has gone may report only a hang-up, with no input flag. Reading on any
      // event handles both cases: leftover bytes come first, then 0 for the end.
      const ssize_t got = ::read(fds[i].fd, buf.data(), buf.size());
      if (got > 0) {
        into[i]->append(buf.data(), static_cast<std::size_t>(got));
      } else {
        // poll skips entries with a negative descriptor, so a finished pipe no longer wakes the
        // loop while the other is still being read. The descriptor itself stays open for the
        // caller to close.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Runs the tool with exactly these arguments, no shell between, so that any
// byte reaches it as it stands.
DirectRun RunChartDirect(const std::vector<std::string>& args, Output output = Output::Captured) {
  DirectRun run;
  std::array<int, 2> outPipe{};
  std::array<int, 2> errPipe{};
  if (::pipe(outPipe.data()) != 0 || ::pipe(errPipe.data()) != 0) {
    return run;
  }
  // The file actions run in the child in the order they are added here, before the tool starts;
  // the parent's own descriptors are not touched.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (output) {
    case Output::Captured:
      posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
      break;
    case Output::DevFull:
      // Every write to /dev/full fails with "no space left on device", which stands in for a full
      // disk without filling one.
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case Output::Closed:
      // The tool starts with no descriptor 1 at all, so a write to it fails as a bad descriptor.
      // The output pipe then carries nothing, and run.out stays empty as with /dev/full.
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
  }
  // Standard error is captured in all three cases, because the message about a failed output is
  // what the tests look for.
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  std::vector<std::string> argvText = {VELMORA_CHART_BINARY};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // These pointers lead into the strings of argvText, which must therefore be complete before the
  // loop and stay unchanged until the spawn. The list starts with the program's own path as
  // argv[0] and ends with a null pointer, as exec requires.
  std::vector<char*> argv;
  for (std::string& a : argvText) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns an error number instead of setting errno, and 0 means the child exists. It
  // takes the path as given, with no search of PATH, and environ passes on the test's own
  // environment.
  const int spawned =
      posix_spawn(&child, VELMORA_CHART_BINARY, &actions, nullptr, argv.data(), environ);
  // The parent's write ends are closed right after the spawn, whether or not it worked. While the
  // parent held one, ReadBoth would wait for ever on a pipe that still has a writer.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned == 0) {
    // Reading comes before waitpid: a child that has filled a pipe blocks until someone reads it,
    // and waiting for its exit first would then hang both sides.
    ReadBoth(outPipe[0], errPipe[0], run.out, run.err);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // WEXITSTATUS means something only after a normal exit, hence the check.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  return run;
}

// One run of the tool and what its lines must hold. The number of fragments matters as well: the
// test requires exactly as many output lines, so even an unchecked line needs its empty entry.
struct ExampleCase {
  const char* name;
  std::string args;
  // One entry per output line, in order: fragments joined by "&&" must all occur
  // in that line; an empty entry checks nothing.
  std::vector<std::string> fragments;
};

TEST(ChartJson, ReproducesTheFingeringsOfTheEngine) {
  // The tool prints one line for the starting chord and one more after each action in --do, so
  // "fret:3 marker" needs three entries. Frets and names run from string 1 to the lowest, and null
  // is a muted string: [0,1,0,2,3,null] is the shape a guitarist writes as x32010. There
  // bass_string is 5, counted from 1, and the pluck list has five notes, one for each string that
  // sounds.
  const std::vector<ExampleCase> cases = {
      {"C major", "--tonic 1 --mode 1 --type 1", {R"("string_frets":[0,1,0,2,3,0])"}},
      {"C major with the bass on the tonic",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("string_frets":[0,1,0,2,3,null],"names":["Ми","До","Соль","Ми","До",""],"bass_string":5)"}},
      {"a barre on fret 3",
       "--tonic 1 --mode 1 --type 1 --do fret:3",
       {"", R"("string_frets":[3,5,5,5,3,3])"}},
      {"seven strings, G major",
       "--strings 7 --tonic 8 --mode 1 --type 1",
       {R"("string_frets":[0,0,0,0,0,0,0])"}},
      {"seven strings, G major, bass",
       "--strings 7 --bass-on-tonic --tonic 8 --mode 1 --type 1",
       {R"("string_frets":[0,0,0,0,0,0,5])"}},
      {"A minor, bass",
       "--bass-on-tonic --tonic 10 --mode 2 --type 1",
       {R"("string_frets":[0,1,2,2,0,5],"names":["Ми","До","Ля","Ми","Ля","Ля"],"bass_string":6)"}},
      {"the previous chord leaves no trace with the bass",
       "--bass-on-tonic --tonic 4 --mode 1 --type 1 --do 'tonic:1 tonic:1'",
       {R"("string_frets":[3,4,0,1,null,null])", R"("string_frets":[0,1,0,2,3,null])",
        R"("string_frets":[0,1,0,2,3,null])"}},
      {"a barre where nothing fits",
       "--tonic 2 --mode 1 --type 1 --do fret:5",
       {"", R"("string_frets":[null,null,null,null,null,null])"}},
      {"sus4 fingering", "--tonic 1 --mode 2 --type 5", {R"("string_frets":[1,1,0,3,3,1])"}},
      {"sus4 repeats",
       "--tonic 1 --mode 2 --type 5",
       {R"("absent":"Недопустимый повтор ноты  Фа","marks":["red","normal","normal","red","normal","red"])"}},
      {"sus4 repeats, bass",
       "--bass-on-tonic --tonic 1 --mode 2 --type 5",
       {R"("marks":["red","normal","normal","red","blue","normal"])"}},
      {"C maj7 lacks its root",
       "--tonic 1 --mode 1 --type 7",
       {R"("string_frets":[0,0,0,2,2,0])"
        "&&"
        R"("absent":"Недостающие ноты:   До\r")"}},
      {"string 1 clicked round",
       "--tonic 1 --mode 1 --type 1 --do 'string:1 string:1 string:1'",
       {R"("string_frets":[0,)", R"("string_frets":[3,)", R"("string_frets":[0,)",
        R"("string_frets":[3,)"}},
      {"the last string's button is disabled",
       "--tonic 1 --mode 1 --type 1 --do 'mute:1 mute:2 mute:3 mute:4 mute:5 mute:6'",
       {"", "", "", "", "", R"("string_frets":[null,null,null,null,null,0])",
        R"("string_frets":[null,null,null,null,null,0])"}},
      {"the bass follow-up",
       "--bass-on-tonic --tonic 1 --mode 1 --type 1 --do mute:5",
       {"",
        R"("string_frets":[0,1,5,null,null,null],"names":["Ми","До","До","","",""],"bass_string":3)"}},
      {"the bass string's own fret is tried last",
       "--bass-on-tonic --tonic 1 --mode 1 --type 1 --do 'string:6 string:5'",
       {"", R"("string_frets":[0,1,0,2,3,null])", R"("string_frets":[0,1,0,2,3,null])"}},
      {"lifting a barre by its fret keeps the fingering",
       "--tonic 1 --mode 1 --type 1 --do 'fret:3 fret:3 marker'",
       {"", R"("string_frets":[3,5,5,5,3,3],"names")",
        R"("string_frets":[3,5,5,5,3,3],"names":["Соль","Ми","До","Соль","До","Соль"],"bass_string":6,"barre":0)",
        R"("string_frets":[3,5,5,5,3,3],"names")"}},
      {"the marker recomputes",
       "--tonic 1 --mode 1 --type 1 --do 'fret:3 marker'",
       {"", "", R"("string_frets":[0,1,0,2,3,0])"}},
      {"play sequences",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("pluck":[48,52,55,60,64],"arpeggio":[0,48,0,52,0,55,0,60,0,64]})"}},
      {"the letter for Си",
       "--si B --tonic 12 --mode 1 --type 1 --do si",
       {R"("letter":"B")", R"("letter":"H")"}},
      // What sounds, named: C major's first fingering has E in the bass.
      {"what C major sounds as",
       "--tonic 1 --mode 1 --type 1",
       {R"("sounding":"C/E","sounding_names":["C/E"],"pluck")"}},
      {"what sounds with the bass on the tonic",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("sounding":"C","sounding_names":["C"],)"}},
      {"what sounds after string 4 is muted",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic --do mute:4",
       {"", R"("sounding":"C","sounding_names":["C"],)"}},
      {"what sounds when nothing does",
       "--tonic 2 --mode 1 --type 1 --do fret:5",
       {"", R"("sounding":null,"sounding_names":[],)"}},
      {"what sounds, with B for Си",
       "--si B --tonic 12 --mode 2 --type 2 --bass-on-tonic",
       {R"("sounding":"Bm7")"}},
      {"a sharp tonic's symbol",
       "--tonic 2 --mode 2 --type 2",
       {R"("letter":"C","suffix":"#  m 7 ")"}},
  };
  // The cases do not depend on each other, since each starts the tool anew; state carries over
  // only between the actions of one --do.
  for (const auto& c : cases) {
    const ChartRun run = RunChart("--json " + c.args);
    ASSERT_EQ(run.status, 0) << c.name;
    // This has to stop the test on a mismatch, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(run.lines.size(), c.fragments.size()) << c.name;
    for (std::size_t i = 0; i < c.fragments.size(); ++i) {
      std::string_view rest = c.fragments[i];
      // An entry "A&&B" is cut at the mark: the first pass looks for A and leaves B, the second
      // finds no mark, looks for B and leaves nothing. The two may occur in the line in either
      // order. An empty entry never enters the loop.
      while (!rest.empty()) {
        const auto cut = rest.find("&&");
        const std::string fragment(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 2);
        EXPECT_NE(run.lines[i].find(fragment), std::string::npos)
            << c.name << ", line " << i << " lacks " << fragment << ": " << run.lines[i];
      }
    }
  }
}

TEST(ChartJson, CoversTheChordsTheWindowOffers) {
  // With no filter there are 27 chords for each of the 12 tonics, 324 lines in all. The other
  // counts come from one filter at a time: 144 for mode 3, 36 for type 10 and 24 for type 1. A
  // tonic and a mode together leave the 12 types of that mode.
  EXPECT_EQ(RunChart("--json").lines.size(), 12U * (2 * 12 + 3));
  EXPECT_EQ(RunChart("--json --mode 3").lines.size(), 12U * 12);
  EXPECT_EQ(RunChart("--json --type 10").lines.size(), 12U * 3);
  EXPECT_EQ(RunChart("--json --type 1").lines.size(), 12U * 2);
  EXPECT_EQ(RunChart("--json --tonic 5 --mode 1").lines.size(), 12U);
}

TEST(ChartCli, BadInputGetsOneLineNamingTheWordAndStatus2) {
  // Each pair holds the arguments and the text the message must quote. A bad value is named
  // itself, while an option with its value left off is named as the option. Some words are wrong
  // only in context: string:7 is refused because the guitar has six strings unless --strings says
  // otherwise.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--frobnicate", "'--frobnicate'"},
      {"--frets 11", "'11'"},
      {"--frets two", "'two'"},
      {"--strings 8", "'8'"},
      {"--type 4", "'4'"},
      {"--tonic 13", "'13'"},
      {"--si h", "'h'"},
      {"--tonic 1 --mode 1 --type 1 --do 'strum:1'", "'strum:1'"},
      {"--tonic 1 --mode 1 --type 1 --do 'string:8'", "'string:8'"},
      {"--tonic 1 --mode 1 --type 1 --do 'string:7'", "'string:7'"},
      {"--tonic 1 --mode 1 --type 1 --do 'fret:6'", "'fret:6'"},
      {"--tonic 1 --mode 1 --type 1 --do 'bass:1'", "'bass:1'"},
      {"--do bass", "--do"},
      {"--frets", "'--frets'"},
      {"--voicings 0", "'0'"},
      {"--voicings some", "'some'"},
      {"--voicings", "'--voicings'"},
      {"--tonic 1 --mode 1 --type 1 --do bass --voicings 2", "'--voicings'"},
  };
  for (const auto& [args, word] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    // back() on an empty list is undefined, so a run without any output has to stop the test here.
    ASSERT_FALSE(run.lines.empty()) << args;
    EXPECT_NE(run.lines.back().find(word), std::string::npos) << args << ": " << run.lines.back();
  }
}

// --name: a fingering typed as guitarists write it, from the lowest string.
TEST(ChartName, NamesATypedFingering) {
  // A fingering is typed from the lowest string, but "frets" in the JSON starts at string 1, so
  // x32010 comes back as [0,1,0,2,3,null]. The notes go from the lowest sounding string up,
  // numbered by semitone from До as 1: [1,5,8,1,5] is До Ми Соль До Ми. The text form lists each
  // note once, which leaves До Ми Соль. Commas are needed as soon as a fret has two digits.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"--name x32010", {"x32010  — C", "    До Ми Соль"}},
      {"--name x20232", {"x20232  — Hm7, D6/H, D/H", "    Си Ре Ля Фа#"}},
      {"--name x20232 --si B", {"x20232  — Bm7, D6/B, D/B", "    Си Ре Ля Фа#"}},
      {"--name x,10,12,12,11,10", {"x,10,12,12,11,10  — Gm, A#6/G", "    Соль Ре Ля#"}},
      {"--name xx0123", {"xx0123  — названия нет", "    Ре Соль# До# Соль"}},
      {"--name xxxxxx", {"xxxxxx  — названия нет"}},
      {"--strings 7 --name 0000000", {"0000000  — G/D", "    Ре Соль Си"}},
      {"--json --name x32010",
       {R"({"frets":[0,1,0,2,3,null],"notes":[1,5,8,1,5],"names":[{"symbol":"C","root":1,"quality":"maj","bass":1}]})"}},
      {"--json --name xx3010",
       {R"({"frets":[0,1,0,3,null,null],"notes":[6,8,1,5],"names":[{"symbol":"C/F","root":1,"quality":"maj","bass":6}]})"}},
      {"--json --name x3434x",
       {R"j({"frets":[null,4,3,4,3,null],"notes":[1,7,11,4],"names":[{"symbol":"Cm7(b5)","root":1,"quality":"m7b5","bass":1},)j"
        R"({"symbol":"D#m6/C","root":4,"quality":"m6","bass":1},{"symbol":"D#m/C","root":4,"quality":"min","bass":1}]})"}},
      {"--json --name xxxxxx",
       {R"({"frets":[null,null,null,null,null,null],"notes":[],"names":[]})"}},
      {"--json --strings 7 --name x000000",
       {R"({"frets":[0,0,0,0,0,0,null],"notes":[8,12,3,8,12,3],"names":[{"symbol":"G","root":8,"quality":"maj","bass":8}]})"}},
  };
  for (const auto& [args, lines] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 0) << args;
    // The whole output is compared, so an additional line fails the case just as a changed one
    // does.
    EXPECT_EQ(run.lines, lines) << args;
  }
}

TEST(ChartName, AWrongCountOrABadFretIsOneLineAndStatus2) {
  // The messages count strings from the highest, though the fingering is typed from the lowest. On
  // six strings the place p from the left is string 7 - p: the 25 in second place is blamed on
  // string 5, and the y in sixth place on string 1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--name x3201", "velmora-chart: fingering 'x3201' gives 5 strings, the guitar has 6"},
      {"--name x32010 --strings 7",
       "velmora-chart: fingering 'x32010' gives 6 strings, the guitar has 7"},
      {"--name x,25,12,12,11,10",
       "velmora-chart: bad fret '25' for string 5 in 'x,25,12,12,11,10' (0 to 24, or x)"},
      {"--name x3201y", "velmora-chart: bad fret 'y' for string 1 in 'x3201y' (0 to 24, or x)"},
      {"--name", "velmora-chart: option '--name' needs a value"},
      {"--name x32010 --tonic 1",
       "velmora-chart: '--name' goes with --strings, --si, --json, --svg and --png only"},
      {"--frets 7 --name x32010",
       "velmora-chart: '--name' goes with --strings, --si, --json, --svg and --png only"},
  };
  for (const auto& [args, line] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.lines, std::vector<std::string>{line}) << args;
  }
}

// Whatever a person passes, the message stays one short line of plain text: a
// newline cannot split it, an escape sequence cannot reach the terminal, and a
// huge argument is cut.
TEST(ChartCli, BadWordsAreShownEscapedAndCut) {
  // Linux limits a single argument to 128 KiB with the usual 4 KiB pages, so 100,000 bytes still
  // reach the tool instead of failing the spawn.
  const std::string huge(100'000, 'a');
  // What a message shows of `huge`: its first 60 characters, quoted and cut.
  const std::string hugeShown = std::string(1, '\'').append(60, 'a').append("…'");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string shown;  // what the message must hold
  };
  // The expected texts are raw strings: R"('1\n2')" is a backslash and an n, not a newline. In the
  // arguments a literal is split after an escape such as \x9b, since the digits of "31m" would
  // otherwise be read as part of the hex number. The limit of 60 characters covers the whole word,
  // so an action of x and many a's shows the x and 59 of them.
  const std::vector<Case> cases = {
      {"newline in a value", {"--tonic", "1\n2"}, R"('1\n2')"},
      {"newline in an option", {"--x\ny"}, R"('--x\ny')"},
      {"tab and carriage return", {"--si", "\tB\r"}, R"('\tB\r')"},
      {"escape sequence", {"--frets", "\x1b[2J\x1b[31m"}, R"('\x1b[2J\x1b[31m')"},
      {"DEL and other control bytes", {"--frets", "\x7f\x01"}, R"('\x7f\x01')"},
      {"C1 control character",
       {"--frets",
        "a\u009b"
        "31m"},
       R"('a\u009b31m')"},
      {"byte that is no UTF-8",
       {"--frets",
        "a\x9b"
        "31m"},
       R"('a\x9b31m')"},
      {"Cyrillic stays readable", {"--si", "Си"}, "'Си'"},
      {"huge argument", {"--frets", huge}, hugeShown},
      {"huge option", {huge}, hugeShown},
      {"newline in an action",
       {"--tonic", "1", "--mode", "1", "--type", "1", "--do", "strum:\x1b[31m"},
       R"('strum:\x1b[31m')"},
      {"escape in a typed fingering", {"--name", "x3\x1b[31m"}, R"('x3\x1b[31m')"},
      {"huge typed fingering", {"--name", huge}, hugeShown},
      {"newline in a recording's path", {"--listen", "/no/such\n.wav"}, R"('/no/such\n.wav')"},
      {"huge action",
       {"--tonic", "1", "--mode", "1", "--type", "1", "--do", "x" + huge},
       "'x" + std::string(59, 'a') + "…'"},
  };
  for (const Case& c : cases) {
    const DirectRun run = RunChartDirect(c.args);
    EXPECT_EQ(run.status, 2) << c.name;
    // The closing newline is required and then taken off, so any newline still found in the line
    // means that the message was split.
    ASSERT_TRUE(run.err.ends_with('\n')) << c.name;
    const std::string line = run.err.substr(0, run.err.size() - 1);
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.name << ": more than one line";
    EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                             [](char ch) {
                               // The cast matters where char is signed: the bytes of "…" or of
                               // Cyrillic letters would be negative there and count as less than
                               // 0x20.
                               const auto b = static_cast<unsigned char>(ch);
                               return b < 0x20 || b == 0x7F;
                             }))
        << c.name << ": a control byte reaches the terminal";
    // These two bytes are U+009B in UTF-8, a control character that some terminals take as the
    // start of an escape sequence. Both lie above 0x7F, so the byte check before this one cannot
    // catch it.
    EXPECT_EQ(line.find("\xC2\x9B"), std::string::npos) << c.name;
    // The limit is in bytes. A cut run of a's takes 65 of them: 60 letters, two quotes and three
    // bytes for the "…". That leaves 134 for the rest of the message.
    EXPECT_LT(line.size(), 200U) << c.name;
    EXPECT_NE(line.find(c.shown), std::string::npos) << c.name << ": " << line;
  }
}

// A chart that cannot be written is not a success: a full disk or a closed
// output gets a message and a status that a script sees.
TEST(ChartCli, OutputThatCannotBeWrittenIsAnError) {
  // The runs cover JSON, the plain charts, the help text and a list of actions. No shell splits
  // these words, so "bass si" is one argument without quotes of its own.
  const std::vector<std::vector<std::string>> runs = {
      {"--json"},
      {},
      {"--help"},
      {"--tonic", "1", "--mode", "1", "--type", "1", "--do", "bass si"},
  };
  for (const Output output : {Output::DevFull, Output::Closed}) {
    for (const auto& args : runs) {
      const std::string name = (output == Output::DevFull ? "to /dev/full: " : "closed: ") +
                               (args.empty() ? std::string{"(no options)"} : args.front());
      const DirectRun run = RunChartDirect(args, output);
      // Status 1 is a failure while working; status 2 is kept for a command line that is wrong. A
      // script can tell the two apart.
      EXPECT_EQ(run.status, 1) << name;
      EXPECT_NE(run.err.find("velmora-chart: cannot write the output: "), std::string::npos)
          << name << ": " << run.err;
      // Counting newlines makes sure that the failure is reported once, however many lines of
      // output were lost.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << name << ": " << run.err;
    }
  }
  // The counterpart with a working output: the same command must succeed silently, which ties the
  // errors above to the output and not to the arguments.
  const DirectRun fine = RunChartDirect({"--json"});
  EXPECT_EQ(fine.status, 0);
  EXPECT_TRUE(fine.err.empty()) << fine.err;
}

TEST(ChartText, ShowsTheSymbolTheNotesAndTheDiagram) {
  const ChartRun run = RunChart("--tonic 1 --mode 1 --type 7");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 8U);
  EXPECT_EQ(run.lines[0], "Cmaj7  — До Ми Соль Си");
  EXPECT_EQ(run.lines[4], "  4   ║---|-●-|---|---|---|  Ми");
  EXPECT_NE(run.lines[7].find("Недостающие ноты:   До"), std::string::npos);
}

// The value of `"field":` in a line of JSON, as written.
std::string Field(const std::string& line, const std::string& field) {
  // The quotes and the colon are part of the search, so asking for "bass" does not stop at
  // "bass_string". When a name occurs more than once, the first one counts.
  const auto at = line.find("\"" + field + "\":");
  if (at == std::string::npos) {
    return {};
  }
  // The 3 stands for two quotes and a colon: for "rank": the value starts 4 + 3 = 7 characters
  // after the opening quote.
  const auto from = at + field.size() + 3;
  // An array or a string is returned with its brackets or quotes, and a number or null ends before
  // the next comma or brace. The first closing mark ends the value, so arrays must be flat and
  // strings free of escaped quotes.
  const auto to = line[from] == '['   ? line.find(']', from) + 1
                  : line[from] == '"' ? line.find('"', from + 1) + 1
                                      : line.find_first_of(",}", from);
  return line.substr(from, to - from);
}

TEST(ChartVoicings, JsonGivesTheRankedListOneVoicingALine) {
  // The same chord twice: args for the tool, and the other fields for the direct call to the
  // engine. A change to one must be made to the other, or the two lists are of different chords.
  struct Case {
    const char* args;
    int strings;
    int tonic;
    velmora::ChordModeCode mode;
    velmora::ChordTypeCode type;
    bool bass;
  };
  const std::vector<Case> cases = {
      {"--tonic 1 --mode 1 --type 1", 6, 1, velmora::ChordModeCode::Major,
       velmora::ChordTypeCode::Triad, false},
      {"--tonic 8 --mode 1 --type 2 --strings 7", 7, 8, velmora::ChordModeCode::Major,
       velmora::ChordTypeCode::Seventh, false},
      {"--tonic 10 --mode 2 --type 1 --bass-on-tonic", 6, 10, velmora::ChordModeCode::Minor,
       velmora::ChordTypeCode::Triad, true},
  };
  for (const Case& c : cases) {
    velmora::Chord chord;
    velmora::BuildChordNotes({static_cast<velmora::NoteNumber>(c.tonic), c.mode, c.type}, chord);
    // The expected list comes from the engine itself, so the test checks that the tool passes it
    // on whole and in order. It does not judge the ranking; the fixed C major values further down
    // pin that for one chord.
    const auto list = velmora::VoicingList(chord, c.strings, c.bass);
    const ChartRun run = RunChart(std::string(c.args) + " --voicings all --json");
    ASSERT_EQ(run.status, 0) << c.args;
    ASSERT_EQ(run.lines.size(), list.size()) << c.args;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string& line = run.lines[i];
      // Ranks count from 1, the list from 0. A wrong rank or shape stops the test, since every
      // later line would then be compared with the wrong voicing.
      ASSERT_EQ(Field(line, "rank"), std::to_string(i + 1)) << line;
      ASSERT_EQ(Field(line, "shape"), std::string(1, '"').append(list[i].Shape()).append("\""))
          << line;
      EXPECT_EQ(Field(line, "difficulty"), std::to_string(list[i].difficulty)) << line;
      EXPECT_EQ(Field(line, "bass"), std::to_string(list[i].bass)) << line;
    }
  }
  // C major first: x32010.
  const ChartRun c = RunChart("--tonic 1 --mode 1 --type 1 --voicings 1 --json");
  ASSERT_EQ(c.lines.size(), 1U);
  // x32010 again, from string 1 down. Its stopped frets are 1, 2 and 3, which gives three fingers
  // and a span of 3 - 1 = 2. The bass is a note number, 1 for До, and not the string, which would
  // be 5.
  EXPECT_EQ(Field(c.lines[0], "string_frets"), "[0,1,0,2,3,null]");
  EXPECT_EQ(Field(c.lines[0], "barre"), "0");
  EXPECT_EQ(Field(c.lines[0], "fingers"), "3");
  EXPECT_EQ(Field(c.lines[0], "span"), "2");
  EXPECT_EQ(Field(c.lines[0], "missing"), "[]");
  EXPECT_EQ(Field(c.lines[0], "bass"), "1");
  // C7's first leaves out its fifth; F's lays the barre.
  EXPECT_EQ(
      Field(RunChart("--tonic 1 --mode 1 --type 2 --voicings 1 --json").lines.at(0), "missing"),
      "[]");
  // The barre is given as its fret: F's first voicing is 133211, with the barre on fret 1, while 0
  // stands for no barre.
  EXPECT_EQ(Field(RunChart("--tonic 6 --mode 1 --type 1 --voicings 1 --json").lines.at(0), "barre"),
            "1");
}

TEST(ChartVoicings, ACountLimitsEveryChordsList) {
  // The limit applies to each chord and not to the whole output: 12 major triads with 3 voicings
  // each make 36 lines. For one tonic, its 27 chords with 2 each make 54. These counts hold only
  // while every chord listed has that many voicings.
  EXPECT_EQ(RunChart("--voicings 3 --json --mode 1 --type 1").lines.size(), 12U * 3);
  EXPECT_EQ(RunChart("--voicings 2 --json --tonic 3").lines.size(), 2U * (2 * 12 + 3));
}

TEST(ChartVoicings, TextShowsEachVoicingWithItsDiagram) {
  const ChartRun run = RunChart("--tonic 6 --mode 1 --type 1 --voicings 2");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 16U);
  // rfind with position 0 can match only at the start, so this is a prefix test; the number of
  // variants after it is left open.
  EXPECT_EQ(run.lines[0].rfind("F  — Фа Ля До  (вариантов: ", 0), 0U) << run.lines[0];
  EXPECT_EQ(run.lines[1], "1. 133211  пальцев 4, растяжка 2, сложность 65");
  EXPECT_EQ(run.lines[2], "  1   ║-●-|---|---|---|---|  Фа");
  EXPECT_EQ(run.lines[4], "  3   ║-┃-|-●-|---|---|---|  Ля");
  EXPECT_EQ(run.lines[8], "     барре на 1 ладу");
  EXPECT_EQ(run.lines[9].rfind("2. xx3211", 0), 0U) << run.lines[9];
}

}  // namespace

namespace {

// The first bytes of a file, or "" when there is none.
std::string Head(const std::string& path, std::size_t count) {
  std::string head(count, '\0');
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return {};
  }
  // The string is cut to what was really read, so a file shorter than count gives a shorter head
  // and not one padded with zero bytes.
  head.resize(std::fread(head.data(), 1, count, file));
  std::fclose(file);
  return head;
}

// The tool without a display: no X server, no Wayland.
ChartRun RunChartHeadless(const std::string& args) {
  // env takes the place of the program and starts the tool itself, with both variables removed for
  // that run only. The environment of the test process stays as it is.
  return velmora::testing::RunChart(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(VELMORA_CHART_BINARY), args);
}

}  // namespace

TEST(ChartDrawing, WritesTheChosenChordAndATypedFingeringWithoutADisplay) {
  // The folder must outlive the runs and the checks, as the files are read back from it. Its path
  // goes into the command line without quotes, so it must not hold spaces.
  const velmora::testing::TempFolder folder("velmora-chart-drawing");
  const std::string svg = (folder.Path() / "f.svg").string();
  const std::string png = (folder.Path() / "f.png").string();
  const std::string typed = (folder.Path() / "barre.svg").string();
  ChartRun run = RunChartHeadless("--tonic 6 --mode 1 --type 1 --do 'fret:1' --svg " + svg +
                                  " --png " + png + " --scale 2");
  EXPECT_EQ(run.status, 0);
  // With a file to write, the tool prints nothing on success, neither a chart nor a note about the
  // file.
  EXPECT_EQ(run.lines, std::vector<std::string>{});
  // The tag is searched for within the first bytes and not required at the very start, which
  // leaves room for an XML declaration. The PNG signature, in contrast, must be exactly the first
  // eight bytes.
  EXPECT_NE(Head(svg, 200).find("<svg"), std::string::npos);
  EXPECT_EQ(Head(png, 8), "\x89PNG\r\n\x1a\n");
  run = RunChartHeadless("--name 133211 --svg " + typed);
  EXPECT_EQ(run.status, 0);
  // The title shows that the typed frets were named before drawing: nothing in the arguments says
  // F.
  EXPECT_NE(Head(typed, 400).find("<title>F</title>"), std::string::npos);
}

TEST(ChartDrawing, ASheetLaysOutWhatItReadsAndNamesTheRest) {
  const velmora::testing::TempFolder folder("velmora-chart-sheet");
  const std::string pdf = (folder.Path() / "sheet.pdf").string();
  ChartRun run = RunChartHeadless("--sheet 'Am F C G7' --pdf " + pdf);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines, std::vector<std::string>{});
  EXPECT_EQ(Head(pdf, 5), "%PDF-");
  run = RunChartHeadless("--sheet 'Am Cxyz C' --pdf " + pdf);
  // The command line is well formed here, and only one symbol in the sheet cannot be read, so the
  // status is 1 and not 2. The message names both the symbol and the part of it that was not
  // understood.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, std::vector<std::string>{
                           "velmora-chart: chord symbol 'Cxyz': unknown chord quality 'xyz'"});
  EXPECT_EQ(Head(pdf, 5), "%PDF-");
}

TEST(ChartDrawing, MisusedOptionsAreOneLineAndStatus2) {
  // Every pair is an option that lacks its partner, stands beside one it excludes, or has a value
  // out of range. The lines are compared in full, so a change of wording in the tool has to be
  // repeated here.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--svg x.svg",
       "velmora-chart: '--svg' and '--png' need --tonic, --mode and --type, or --name"},
      {"--sheet C", "velmora-chart: '--sheet' and '--pdf' go together"},
      {"--pdf x.pdf", "velmora-chart: '--sheet' and '--pdf' go together"},
      {"--tonic 1 --mode 1 --type 1 --svg x.svg --json",
       "velmora-chart: '--svg', '--png' and '--pdf' do not go with --json, --voicings, --listen or "
       "--check"},
      {"--sheet C --pdf x.pdf --tonic 1",
       "velmora-chart: '--sheet' takes its chords from its symbols, not from --tonic, --mode, "
       "--type, --do or --name"},
      {"--scale 5", "velmora-chart: bad value '5' for --scale"},
  };
  for (const auto& [args, line] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.lines, std::vector<std::string>{line}) << args;
  }
}

TEST(ChartDrawing, AFileThatCannotBeWrittenIsAnError) {
  // The fingering is valid and the folder does not exist, so the failure can come only from
  // writing. The reason after the path is not compared.
  const ChartRun run = RunChartHeadless("--name x32010 --png /nonexistent/folder/c.png");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 1U);
  EXPECT_EQ(run.lines[0].rfind("velmora-chart: cannot write '/nonexistent/folder/c.png': ", 0), 0U)
      << run.lines[0];
}
