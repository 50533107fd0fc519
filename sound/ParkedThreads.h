// Threads that wait, parked, for the next playback. A thread already running wakes in tens of
// microseconds; a new one, here, only once the thread that made it gives up its core, which
// the user-interface thread does only when the click has been drawn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace velmora {

class ParkedThreads {
 public:
  // Up to `keep` threads stay parked once their task is done; more are made while that many
  // are busy, and end when they are done.
  explicit ParkedThreads(std::size_t keep = 2);
  ParkedThreads(const ParkedThreads&) = delete;
  ParkedThreads& operator=(const ParkedThreads&) = delete;
  // Waits for the tasks under way and ends every thread.
  ~ParkedThreads();

  // Runs `task` on a parked thread, or on a new one if none is free; does not wait for it.
  void Run(std::function<void()> task);

 private:
  struct Parked {
    std::thread thread;
    std::condition_variable wake;
    std::function<void()> task;
    bool busy = false;
    bool ended = false;
  };
  void Park(Parked& self);

  const std::size_t keep_;
  std::mutex lock_;
  std::list<Parked> threads_;
  std::size_t idle_ = 0;
  bool closing_ = false;
};

}  // namespace velmora
