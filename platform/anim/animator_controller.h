// An animator controller: the state machine an Animator runs. Int parameters (starting at 0)
// and triggers; states that play a clip; transitions from any state (checked first, in list
// order) and from the current state, each on a trigger with an optional int condition or at
// the end of the current clip. Transitions are instant. Controllers are resources by path
// ("Animators/CharacterClone") and may be shared by many animators.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/resource.h"

namespace platform {

enum class IntCompare : std::uint8_t { Equals, NotEquals };

// "the int parameter `param` equals (or does not equal) `value`".
struct IntCondition {
  std::int32_t param = 0;                 // index into AnimatorController::ints
  IntCompare compare = IntCompare::Equals;
  std::int32_t value = 0;
};

struct AnimatorTransition {
  std::int32_t to = 0;                    // index of the target state; may be the current state
  bool atExit = false;                    // taken when the current clip reaches its end (no trigger)
  std::int32_t trigger = -1;              // index into AnimatorController::triggers; consumed when taken
  std::optional<IntCondition> condition;  // also required to hold, when present
};

struct AnimatorState {
  std::string name;                            // unique within the controller
  std::shared_ptr<const AnimationClip> clip;   // none: an empty state of length 0
  std::optional<bool> loop;                    // overrides the clip's loop flag when set
  float speed = 1;                             // clip seconds per second of animator time; 0 holds
  std::vector<AnimatorTransition> transitions; // from this state, in priority order

  float length() const { return clip ? clip->length : 0.0f; }
  bool loops() const { return loop.value_or(clip && clip->loop) && length() > 0; }
};

class AnimatorController : public Resource {
 public:
  std::vector<std::string> ints;                // int parameter names; every animator starts them at 0
  std::vector<std::string> triggers;            // trigger names
  std::vector<AnimatorState> states;            // at least one for the controller to do anything
  std::int32_t defaultState = 0;                // index of the state entered on activation
  std::vector<AnimatorTransition> anyState;     // trigger transitions checked before the current state's

  // Indices by name, or -1.
  std::int32_t FindInt(std::string_view name) const;
  std::int32_t FindTrigger(std::string_view name) const;
  std::int32_t FindState(std::string_view name) const;
};

}  // namespace platform
