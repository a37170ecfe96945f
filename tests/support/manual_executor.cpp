/*
 * Queues work from other threads under a mutex until the test runs it.
 */
#include "tests/support/manual_executor.h"

namespace testsupport {

std::function<void(std::function<void()>)> ManualExecutor::executor() {
  return [this](std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(work));
    }
    arrived_.notify_all();
  };
}

std::size_t ManualExecutor::RunPending() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    work.swap(pending_);
  }
  // Runs without the lock, so work can hand over more without deadlock; that waits for the next
  // RunPending.
  for (auto& w : work) w();
  return work.size();
}

std::size_t ManualExecutor::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool ManualExecutor::WaitForPending(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate is checked first, so work that arrived earlier counts.
  return arrived_.wait_for(lock, timeout, [&] { return pending_.size() >= count; });
}

}  // namespace testsupport
