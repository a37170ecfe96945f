/*
 * Runs coroutines as tasks, each holding a stack of nested frames. A co_await passes through
 * await_transform, which records on the task what it waits for; ResumeReady later asks Ready and
 * calls Step, which resumes the innermost frame. The task owns the frames on its stack and
 * destroys them when they finish, fail or are stopped.
 */
#include "platform/core/routine.h"
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

namespace {

// Guards against drift: 15 steps of 1/60 s must count as 0.25 s.
constexpr double kTimeEpsilon = 1e-6;

// Records the wait and the frame it began in. The old predicate is cleared here, so WaitUntil must
// store its own afterwards.
Routine::WaitAwaiter SetWait(RoutineTask* task, WaitKind kind, double target) {
  if (task) {
    task->wait = kind;
    task->waitTarget = target;
    task->waitFrame = Time::frameCount();
    task->until = nullptr;
  }
  return {task};
}

}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  return SetWait(task, WaitKind::GameSeconds, Time::timeAsDouble() + w.seconds);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  return SetWait(task, WaitKind::RealSeconds, Time::unscaledTimeAsDouble() + w.seconds);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return SetWait(task, WaitKind::Frame, 0);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  auto a = SetWait(task, WaitKind::Until, 0);
  if (task) task->until = std::move(w.predicate);
  return a;
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  // Release hands the child's frame over, so the Routine temporary no longer destroys it; the
  // task's stack takes ownership on suspension.
  return {task, child.Release()};
}

void Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  // The child needs the task pointer before its first step, or its own waits would be recorded
  // nowhere.
  child.promise().task = task;
  task->stack.push_back(child);
  task->pushedChild = true;
  task->wait = WaitKind::None;
}

RoutineTask::~RoutineTask() { DestroyFrames(); }

void RoutineTask::DestroyFrames() {
  // Innermost first, as a call stack unwinds.
  while (!stack.empty()) {
    auto h = stack.back();
    stack.pop_back();
    h.destroy();
  }
}

void RoutineTask::Stop() {
  if (stopped) return;
  stopped = true;
  // A frame must not be destroyed while it is executing, so a routine that stops itself only sets
  // the flag and Step frees the stack once resume returns.
  if (!running) DestroyFrames();
}

bool RoutineTask::Ready() const {
  if (Finished()) return false;
  // Keeps even WaitSeconds(0) or an already true predicate from resuming in the frame where the
  // wait began.
  if (Time::frameCount() <= waitFrame && wait != WaitKind::None) return false;
  switch (wait) {
    case WaitKind::None: return true;
    case WaitKind::Frame: return true;
    case WaitKind::GameSeconds: return Time::timeAsDouble() + kTimeEpsilon >= waitTarget;
    case WaitKind::RealSeconds: return Time::unscaledTimeAsDouble() + kTimeEpsilon >= waitTarget;
    case WaitKind::Until: return !until || until();
  }
  return false;
}

// Loops so that nested routines cost no extra frame: a new child starts, and a finished child's
// parent resumes, within the same call. It leaves the loop only at a real wait, a stop, an error
// or an empty stack.
void RoutineTask::Step() {
  running = true;
  while (!stack.empty() && !stopped) {
    auto h = stack.back();
    pushedChild = false;
    wait = WaitKind::None;
    h.resume();
    if (stopped) break;
    // Checked before done(), because a coroutine that threw is also done and its parent would
    // otherwise carry on. An error ends the whole stack; a parent cannot catch its child's
    // exception.
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        Log::Error("Routine stopped by an error: {}", e.what());
      } catch (...) {
        Log::Error("Routine stopped by an unknown error");
      }
      stopped = true;
      break;
    }
    if (h.done()) {
      stack.pop_back();
      h.destroy();
      continue;  // the parent goes on at once
    }
    if (pushedChild) continue;  // run the child's first step now
    break;                      // waiting
  }
  running = false;
  if (stopped) DestroyFrames();
}

bool RoutineHandle::IsRunning() const {
  auto t = task_.lock();
  return t && !t->Finished();
}

void RoutineHandle::Stop() {
  if (auto t = task_.lock()) t->Stop();
}

void RoutineScheduler::ResumeReady() {
  // Iterates over a copy because a step may add tasks, which could reallocate tasks_. Tasks added
  // meanwhile are first considered on the next call, and the copied pointers keep each task alive
  // through its step.
  snapshot_ = tasks_;
  for (auto& t : snapshot_) {
    if (!t->Finished() && !t->running && t->Ready()) t->Step();
  }
  snapshot_.clear();
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->Finished(); }),
               tasks_.end());
}

void RoutineScheduler::StopAll() {
  // The list is moved out first, so that destructors run by destroying frames can't change the
  // list being walked.
  auto all = std::move(tasks_);
  tasks_.clear();
  for (auto& t : all) t->Stop();
}

}  // namespace platform
