/*
 * Checks a task that runs a function on another thread while its owner polls for the result.
 * Promises hold the worker back where a test needs it unfinished, so those checks do not depend on
 * timing. Waits for completion are bounded, so a task that never finishes fails the test instead
 * of hanging it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/system/worker_task.h"

using platform::WorkerTask;
using namespace std::chrono_literals;

namespace {

// Polls like the main thread does, with a bound.
template <class T>
bool PollUntilDone(const WorkerTask<T>& task, std::chrono::milliseconds bound = 5s) {
  // A steady clock keeps the bound right even if the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!task.IsDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(WorkerTask, RunsOffTheCallerAndGivesItsResultOnce) {
  std::promise<void> go;
  auto started = go.get_future().share();
  const auto caller = std::this_thread::get_id();
  // Both captures are copies, so the worker keeps its own hold on the shared future.
  auto task = WorkerTask<std::string>::Run([started, caller] {
    started.wait();
    return std::this_thread::get_id() == caller ? std::string("same thread") : std::string("worker");
  });
  // Polling does not wait for the work.
  EXPECT_TRUE(task.Valid());
  EXPECT_FALSE(task.IsDone());
  EXPECT_FALSE(task.TryTake());
  go.set_value();
  ASSERT_TRUE(PollUntilDone(task));
  EXPECT_EQ(task.TryTake(), "worker");
  // The first take moved the result out; a second one finds nothing, and that is not an error.
  EXPECT_FALSE(task.TryTake());
  EXPECT_TRUE(task.Error().empty());
}

TEST(WorkerTask, AThrowingFunctionEndsDoneWithItsError) {
  auto task = WorkerTask<int>::Run([]() -> int { throw std::runtime_error("resolver broke"); });
  ASSERT_TRUE(PollUntilDone(task));
  // A failed task is done but has no result, so an empty take has to be told apart through
  // Error().
  EXPECT_FALSE(task.TryTake());
  EXPECT_EQ(task.Error(), "resolver broke");
}

TEST(WorkerTask, OwnerMayDropTheTaskWhileTheWorkerRuns) {
  std::promise<void> go;
  auto release = go.get_future().share();
  // Shared ownership lets the worker set the flag after the task object is gone, and lets the test
  // see that the work still ran to that point.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  {
    auto task = WorkerTask<std::vector<int>>::Run([release, finished] {
      release.wait();
      finished->store(true);
      return std::vector<int>(1000, 7);
    });
    // Dropped here, with the worker still waiting: this must not block.
  }
  go.set_value();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!finished->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(finished->load());
}

TEST(WorkerTask, AnEmptyTaskIsNeverDone) {
  WorkerTask<int> task;
  EXPECT_FALSE(task.Valid());
  EXPECT_FALSE(task.IsDone());
  EXPECT_FALSE(task.TryTake());
}

}  // namespace
