/*
 * Hands each task to a waiting thread or, when none is free, to a new one. Run marks an entry busy
 * and gives it the task; Park, each thread's loop, runs it without the lock, then waits again or
 * sets `ended`, and a later Run or the destructor joins the thread.
 */
#include "ParkedThreads.h"

#include <utility>

namespace velmora {

ParkedThreads::ParkedThreads(std::size_t keep) : keep_(keep) {}

ParkedThreads::~ParkedThreads() {
  {
    const std::scoped_lock lock(lock_);
    closing_ = true;
    for (Parked& parked : threads_) {
      parked.wake.notify_all();
    }
  }
  // Joined without the lock, which Park needs to finish; a task already handed over still runs
  // first.
  for (Parked& parked : threads_) {
    if (parked.thread.joinable()) {
      parked.thread.join();
    }
  }
}

void ParkedThreads::Run(std::function<void()> task) {
  const std::scoped_lock lock(lock_);
  // Those that ended since are joined here, where no lock of theirs is held.
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (it->ended) {
      it->thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
  for (Parked& parked : threads_) {
    if (!parked.busy && !parked.ended) {
      parked.busy = true;
      parked.task = std::move(task);
      --idle_;
      parked.wake.notify_one();
      return;
    }
  }
  Parked& parked = threads_.emplace_back();
  parked.busy = true;
  parked.task = std::move(task);
  parked.thread = std::thread([this, &parked] { Park(parked); });
}

void ParkedThreads::Park(Parked& self) {
  std::unique_lock lock(lock_);
  for (;;) {
    self.wake.wait(lock, [this, &self] { return self.task != nullptr || closing_; });
    if (self.task == nullptr) {
      self.ended = true;
      return;
    }
    std::function<void()> task = std::exchange(self.task, nullptr);
    lock.unlock();
    task();
    // Whatever the task captured is destroyed here, before the lock is taken again.
    task = nullptr;
    lock.lock();
    self.busy = false;
    if (closing_ || idle_ >= keep_) {
      self.ended = true;
      return;
    }
    ++idle_;
  }
}

}  // namespace velmora
