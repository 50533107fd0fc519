// Long random sequences of what a user can do to the real program, each seeded
// and reproducible, checked after every action. A failing sequence is cut down
// to a short one that still fails, and printed with its seed.
//
// Environment: VELMORA_RANDOM_ACTIONS (actions in all), VELMORA_RANDOM_SEED (the
// first seed), VELMORA_RANDOM_LENGTH (actions per seed), VELMORA_RANDOM_SHRINK_SECONDS
// (how long to look for a shorter failing sequence).
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ActionGenerator.h"
#include "RandomSession.h"
#include "Shrink.h"
#include "UserAction.h"
#include "WindowChecks.h"

using namespace velmora::random_use;

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VELMORA_THREAD_SANITIZER
// Qt is not built with ThreadSanitizer, so it cannot tell that Qt Test's watchdog
// thread has been joined before the watchdog's wait condition is destroyed at
// exit. Without Qt's frame pointers the report names no Qt Test frame, so the
// project's suppression of libQt6Test.so does not catch it.
extern "C" const char* __tsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "race:QWaitCondition::~QWaitCondition\n";
}
#endif

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') {
    return fallback;
  }
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0') {
    qFatal("%s=%s is not a number", name, text);
  }
  return value;
}

struct RunPlan {
  std::uint64_t actions = 0;
  std::uint64_t firstSeed = 0;
  std::uint64_t length = 0;
  std::chrono::seconds shrinkBudget{0};
};

RunPlan Plan() {
  RunPlan plan;
  plan.actions = FromEnvironment("VELMORA_RANDOM_ACTIONS", 10000);
  plan.firstSeed = FromEnvironment("VELMORA_RANDOM_SEED", 1);
  plan.length = std::max<std::uint64_t>(FromEnvironment("VELMORA_RANDOM_LENGTH", 2500), 1);
  plan.shrinkBudget = std::chrono::seconds(FromEnvironment("VELMORA_RANDOM_SHRINK_SECONDS", 120));
  return plan;
}

// Said a hundred thousand times, and about nothing wrong: a click on a disabled
// control is refused by it, and the offscreen platform cannot fix a window's size.
QtMessageHandler previousHandler = nullptr;

void QuietRefusedClicks(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg &&
      (text.contains(QLatin1String("not accepted by receiving widget")) ||
       text.contains(QLatin1String("does not support propagateSizeHints")))) {
    return;
  }
  previousHandler(type, context, text);
}

std::string Report(std::uint64_t seed, std::uint64_t length, const velmora::Settings& start,
                   const std::vector<UserAction>& done, const Failure& failure,
                   const ShrinkResult& shrunk) {
  std::string text = "Random use, seed " + std::to_string(seed) + ": " + failure.check + ": " +
                     failure.detail + "\n";
  text += "Started from: " + DescribeSettings(start) + "\n";
  if (!shrunk.reproduced) {
    text +=
        "The failure did not come again on a fresh window (it may depend on timing); "
        "the whole sequence of " +
        std::to_string(done.size()) + " actions follows.\n";
  } else {
    text += "Shortest failing sequence found: " + std::to_string(shrunk.actions.size()) + " of " +
            std::to_string(done.size()) + " actions, after " + std::to_string(shrunk.replays) +
            " replays" +
            (shrunk.minimal ? "; no action can be left out"
                            : "; time ran out, it may be shorter still") +
            ".\n";
    text += "It fails with: " + shrunk.failure.check + ": " + shrunk.failure.detail + "\n";
  }
  const std::vector<UserAction>& shown = shrunk.reproduced ? shrunk.actions : done;
  text += shown.empty() ? "  (none: starting the program and closing its window is enough)\n"
                        : DescribeAll(shown);
  text += "Again: VELMORA_RANDOM_SEED=" + std::to_string(seed) +
          " VELMORA_RANDOM_ACTIONS=" + std::to_string(length) +
          " VELMORA_RANDOM_LENGTH=" + std::to_string(length) + " tst_random_use\n";
  return text;
}

}  // namespace

class RandomUse : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void sequences_data();
  void sequences();
  void cleanupTestCase();

 private:
  RunPlan plan_;
  // Actions by ActionKind.
  std::array<std::uint64_t, 6> kinds_{};
  std::uint64_t playbacks_ = 0;
  std::uint64_t noteOns_ = 0;
  std::chrono::steady_clock::time_point began_;
};

void RandomUse::initTestCase() {
  previousHandler = qInstallMessageHandler(QuietRefusedClicks);
  plan_ = Plan();
  began_ = std::chrono::steady_clock::now();
  qInfo("%llu actions from seed %llu on, %llu a seed",
        static_cast<unsigned long long>(plan_.actions),
        static_cast<unsigned long long>(plan_.firstSeed),
        static_cast<unsigned long long>(plan_.length));
}

void RandomUse::sequences_data() {
  QTest::addColumn<qulonglong>("seed");
  QTest::addColumn<qulonglong>("length");
  const RunPlan plan = Plan();
  std::uint64_t left = plan.actions;
  for (std::uint64_t seed = plan.firstSeed; left > 0; ++seed) {
    const std::uint64_t length = std::min(left, plan.length);
    left -= length;
    const std::string row = "seed " + std::to_string(seed);
    QTest::newRow(row.c_str()) << qulonglong{seed} << qulonglong{length};
  }
}

void RandomUse::sequences() {
  QFETCH(qulonglong, seed);
  QFETCH(qulonglong, length);

  ActionGenerator generator(seed);
  const velmora::Settings start = generator.StartSettings();
  std::vector<UserAction> done;
  done.reserve(length);
  std::optional<Failure> failure;
  {
    Session session(start);
    failure = session.Start();
    while (!failure && done.size() < length) {
      done.push_back(generator.Next(session));
      failure = session.Perform(done.back());
    }
    for (const UserAction& last : generator.Ending()) {
      if (!failure) {
        done.push_back(last);
        failure = session.Perform(last);
      }
    }
    if (!failure) {
      failure = session.Finish();
    }
    // Less the sixteen program changes of the output's opening.
    playbacks_ += session.Playbacks() - 16;
    noteOns_ += session.NoteOns();
  }
  for (const UserAction& action : done) {
    ++kinds_[static_cast<std::size_t>(action.kind)];
  }
  if (!failure) {
    return;
  }
  const ShrinkResult shrunk = Shrink(start, done, *failure, plan_.shrinkBudget);
  const std::string report = Report(seed, length, start, done, *failure, shrunk);
  std::fputs(report.c_str(), stderr);
  QFAIL(("seed " + std::to_string(seed) + ": " + failure->check + ": " + failure->detail).c_str());
}

void RandomUse::cleanupTestCase() {
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_);
  std::uint64_t all = 0;
  for (std::uint64_t n : kinds_) {
    all += n;
  }
  const auto of = [&](ActionKind kind) {
    return static_cast<unsigned long long>(kinds_[static_cast<std::size_t>(kind)]);
  };
  qInfo(
      "%llu actions in %.1f s: %llu clicks, %llu double clicks, %llu menu items, "
      "%llu fretboard dialogs, %llu About boxes, %llu pauses; %llu playbacks, %llu note-ons",
      static_cast<unsigned long long>(all), seconds.count(), of(ActionKind::Click),
      of(ActionKind::DoubleClick), of(ActionKind::MenuItem), of(ActionKind::FretboardDialog),
      of(ActionKind::AboutBox), of(ActionKind::Pause), static_cast<unsigned long long>(playbacks_),
      static_cast<unsigned long long>(noteOns_));
}

QTEST_MAIN(RandomUse)
#include "tst_random_use.moc"
