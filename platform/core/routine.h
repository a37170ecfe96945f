// Routines: timed behaviour written as C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(Blink());   // runs up to the first wait, inside this call
//
// Waits: WaitSeconds (game time: slowed by the time scale, held at 0), WaitRealSeconds, NextFrame,
// WaitUntil(predicate), or another Routine (runs nested; its first step is synchronous too).
// A wait never resumes in the frame it began; it resumes on the first frame at which its time
// has passed, in the routine phase after the per-frame calls. A routine ends when it returns,
// when stopped by its handle or by its component's StopAllRoutines, and for good when its
// object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Component;
struct RoutineTask;

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
};
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    RoutineTask* task;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    RoutineTask* task;
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil w);
    ChildAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Refers to a started routine; harmless to stop once finished.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  friend class Component;
  const std::weak_ptr<RoutineTask>& task() const { return task_; }
  std::weak_ptr<RoutineTask> task_;
};

}  // namespace platform
