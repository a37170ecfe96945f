// Runs one function on a worker thread; the owner polls for the result without blocking.
// The task's state is shared by the owner and the worker, so the owner may drop the task while
// the worker still runs: the worker finishes into the state and lets it go. The function must
// own (or share) whatever it reads; it reports failures in its result.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace platform {

template <class T>
class WorkerTask {
 public:
  WorkerTask() = default;  // an empty task: never done

  // Starts `work` on a new worker thread.
  static WorkerTask Run(std::function<T()> work) {
    WorkerTask task;
    task.state_ = std::make_shared<State>();
    try {
      Start(task.state_, std::move(work));
    } catch (const std::exception& e) {  // no thread to be had
      task.state_->error = e.what();
      task.state_->done.store(true, std::memory_order_release);
    }
    return task;
  }

  bool Valid() const { return state_ != nullptr; }
  // True once the work has returned (or thrown).
  bool IsDone() const { return state_ && state_->done.load(std::memory_order_acquire); }
  // The result, once, when done; none while running, after it was taken, or when the work threw.
  std::optional<T> TryTake() {
    if (!IsDone()) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->value, std::nullopt);
  }
  // When done and the work threw instead of returning: what it threw, else empty.
  std::string Error() const {
    if (!IsDone()) return {};
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

 private:
  struct State {
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::optional<T> value;
    std::string error;
  };

  static void Start(std::shared_ptr<State> shared, std::function<T()> work) {
    std::thread([state = std::move(shared), work = std::move(work)]() mutable {
      std::optional<T> value;
      std::string error;
      try {
        value.emplace(work());
      } catch (const std::exception& e) {
        error = e.what();
      } catch (...) {
        error = "unknown error";
      }
      std::lock_guard lock(state->mutex);
      state->value = std::move(value);
      state->error = std::move(error);
      state->done.store(true, std::memory_order_release);
    }).detach();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform
