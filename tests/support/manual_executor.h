// An executor for tests that collects handed-back work until the test runs it, standing in for
// the main-thread queue. Work may be handed over from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

class ManualExecutor {
 public:
  // The executor to give a service; it must not outlive this object.
  std::function<void(std::function<void()>)> executor();

  // Runs what was handed over so far, in order, on the calling thread; returns how many ran.
  std::size_t RunPending();
  std::size_t PendingCount() const;
  // Waits (at most `timeout`) until at least `count` pieces of work are pending.
  bool WaitForPending(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace testsupport
