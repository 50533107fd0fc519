#include "sound/ParkedThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmora {
namespace {

using namespace std::chrono_literals;

TEST(ParkedThreads, EveryTaskRunsAndTheEndWaitsForThoseUnderWay) {
  std::atomic<int> ran{0};
  {
    ParkedThreads threads(2);
    for (int i = 0; i < 200; ++i) {
      threads.Run([&ran] {
        std::this_thread::sleep_for(100us);
        ++ran;
      });
    }
  }
  EXPECT_EQ(ran.load(), 200);
}

// A task that waits for a later one must not keep it from starting: a new thread is made
// while the parked ones are busy.
TEST(ParkedThreads, TasksAskedForAtOnceRunSideBySide) {
  std::mutex lock;
  std::condition_variable changed;
  int arrived = 0;
  ParkedThreads threads(1);
  for (int i = 0; i < 4; ++i) {
    threads.Run([&] {
      std::unique_lock held(lock);
      ++arrived;
      changed.notify_all();
      changed.wait_for(held, 10s, [&] { return arrived == 4; });
    });
  }
  std::unique_lock held(lock);
  EXPECT_TRUE(changed.wait_for(held, 10s, [&] { return arrived == 4; }));
}

}  // namespace
}  // namespace velmora
