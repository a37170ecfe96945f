// The animation phase of the frame: every enabled Animator is evaluated (transitions, time,
// curves), then the clip events they reached are dispatched, animator by animator, in the order
// the animators were enabled. Handlers therefore run after every animator has moved, so a
// trigger a handler sets acts in the next frame. Hooked into Phase::Animation by the first
// animator that is enabled.
#pragma once

#include <cstddef>

namespace platform {

class Animator;

class AnimationSystem {
 public:
  // Enabled animators.
  static std::size_t activeCount();

 private:
  friend class Animator;
  static void Add(Animator* animator);
  static void Remove(Animator* animator);
  static void Run();
};

}  // namespace platform
