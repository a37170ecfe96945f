// Reading animator controllers ("*.controller") and clips ("*.clip") from their JSON text, as
// docs/ANIMATION_FORMAT.md describes. A malformed file loads as none, with one error line
// naming the file and the field.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"

namespace platform {

template <class T>
struct AnimationParse {
  std::shared_ptr<T> value;  // none on failure
  std::string field;         // where it failed ("states[2].transitions[0].trigger"); "" for the whole text
  std::string message;       // what is wrong there
};

AnimationParse<AnimationClip> ParseAnimationClip(std::string_view json);

// Finds a clip by resource path ("Animations/Hero/Idle"), or none.
using ClipResolver = std::function<std::shared_ptr<AnimationClip>(const std::string& path)>;
AnimationParse<AnimatorController> ParseAnimatorController(std::string_view json, const ClipResolver& clips);

// Registers the "controller" and "clip" file kinds with Resources (once; later calls do nothing).
void RegisterAnimationResourceKinds();

}  // namespace platform
