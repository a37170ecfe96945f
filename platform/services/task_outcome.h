// How an asynchronous service operation ended: completed, faulted with a message, or cancelled.
// Services report faults this way, never by throwing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class TaskStatus : std::uint8_t { Completed, Faulted, Canceled };

struct TaskOutcome {
  TaskStatus status = TaskStatus::Completed;  ///< how the operation ended
  std::string message;                        ///< the error text of a fault; may be empty

  static TaskOutcome Completed() { return {}; }
  static TaskOutcome Faulted(std::string text) { return {TaskStatus::Faulted, std::move(text)}; }
  static TaskOutcome Canceled() { return {TaskStatus::Canceled, {}}; }

  bool IsCompleted() const { return status == TaskStatus::Completed; }
  bool IsFaulted() const { return status == TaskStatus::Faulted; }
  bool IsCanceled() const { return status == TaskStatus::Canceled; }
};

}  // namespace platform
