// The test's own thread as the owner's event loop of a sound session: what the session posts
// from its thread waits here until the test runs it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "sound/SoundSession.h"

namespace velmora::testing {

class OwnerLoop {
 public:
  OwnerLoop() = default;
  OwnerLoop(const OwnerLoop&) = delete;
  OwnerLoop& operator=(const OwnerLoop&) = delete;

  // For the session; the loop must outlive it.
  SoundSession::Post Poster() {
    return [this](std::function<void()> task) {
      {
        const std::scoped_lock lock(lock_);
        tasks_.push_back(std::move(task));
      }
      posted_.notify_all();
    };
  }

  // Runs what was posted, as it comes, until `done` holds; false if `timeout` passes first.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (done()) {
        return true;
      }
      std::function<void()> task;
      {
        std::unique_lock lock(lock_);
        if (!posted_.wait_until(lock, end, [this] { return !tasks_.empty(); })) {
          return done();
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  // Runs what has been posted so far and what comes within `span`.
  void RunFor(std::chrono::milliseconds span) {
    (void)RunUntil([] { return false; }, span);
  }

 private:
  std::mutex lock_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace velmora::testing
