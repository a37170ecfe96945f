// Engine internals: a started routine's state and the scheduler that resumes routines once a
// frame. Components use routine.h; only the engine and the routine code include this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, Frame, Until };

// One started routine with its stack of nested coroutines. Owned by the scheduler.
struct RoutineTask {
  Component* owner = nullptr;
  std::vector<Routine::Handle> stack;  // innermost last
  WaitKind wait = WaitKind::None;
  double waitTarget = 0;
  std::int32_t waitFrame = 0;
  std::function<bool()> until;
  bool stopped = false;
  bool running = false;
  bool pushedChild = false;

  ~RoutineTask();
  bool Finished() const { return stopped || stack.empty(); }
  // Resumes the innermost coroutine and runs until the next wait or the end.
  void Step();
  // True when the current wait is over at this moment.
  bool Ready() const;
  // Ends the routine; frames are freed now, or after the running step returns.
  void Stop();
  void DestroyFrames();
};

// The routines waiting to resume; the engine resumes the ready ones once a frame.
class RoutineScheduler {
 public:
  void Add(std::shared_ptr<RoutineTask> task) { tasks_.push_back(std::move(task)); }
  void ResumeReady();
  void StopAll();
  std::size_t Count() const { return tasks_.size(); }

 private:
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  std::vector<std::shared_ptr<RoutineTask>> snapshot_;
};

}  // namespace platform
