// The Animator component: runs an AnimatorController on its object. Parameters written during a
// frame (triggers, ints) are read together when animators are evaluated, once a frame in the
// animation phase; clip events then call methods of the object's components by name (see
// platform/core/method_table.h).
//
//   anim->SetTrigger("normalAttack");
//   anim->SetInteger("actIdx", 3);      // still picks the state for 3: both are read together
//
// Unknown parameter names are ignored (GetInteger reads 0). A trigger stays set until a
// transition consumes it. Activating the object (again) starts over from the default state
// with every int at 0 and no trigger set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/humanoid_bones.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"

namespace platform {

class Object;

// What an animator holds right now, for tests and debugging.
struct AnimatorInspection {
  std::string state;                                     // current state's name; "" before the first evaluation
  float time = 0;                                        // seconds of clip time in that state
  std::vector<std::string> triggers;                     // the triggers that are set, in declaration order
  std::vector<std::pair<std::string, std::int32_t>> ints;  // every int parameter, in declaration order
};

class Animator : public Component {
  PLATFORM_COMPONENT(Animator)

 public:
  Animator();
  ~Animator() override;

  // --- the controller; assigning one starts it over from its default state
  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

  // Unscaled animators (UI) advance by real time and keep running at a time scale of 0.
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  // --- parameters
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, std::int32_t value);
  std::int32_t GetInteger(std::string_view name) const;

  // --- humanoid bones: the child mapped on this object's HumanoidBones, or nullptr
  Object* GetBoneObject(HumanBone bone) const;

  // --- inspection
  AnimatorInspection Inspect() const;

  void VisitFields(FieldVisitor& v) override {
    v.Field("controller", controller_);
    v.Field("unscaled", unscaledTime_);
  }
  // A scene's calls (a button's click) reach SetTrigger by name.
  static void DeclareMethods(MethodTable& m);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct Pending {
    std::shared_ptr<const AnimationClip> clip;  // kept alive even if the controller is swapped
    std::uint32_t index;                        // into clip->events
  };

  // Rebinds to controller_ when it changed (a field write) and starts over.
  void BindIfChanged();
  void StartOver();
  // One frame: entry, trigger transitions, then time, clip ends and curves. Events are queued.
  void Evaluate(float dt);
  bool TakeTriggerTransition();
  bool Matches(const AnimatorTransition& t) const;
  void Enter(std::int32_t state);
  void Advance(float amount);
  void QueueEvents(const AnimatorState& s, float after, float upTo, bool includeStart);
  void SampleCurves(const AnimatorState& s, float time);
  // Calls the queued events' handlers; stops when a handler deactivates the object.
  void DispatchPending();
  // False when dispatch must stop.
  bool DispatchOne(const AnimationClip& clip, const ClipEvent& e, std::uint32_t generation);

  std::shared_ptr<AnimatorController> controller_;
  bool unscaledTime_ = false;

  std::shared_ptr<AnimatorController> bound_;  // the controller the state below belongs to
  std::vector<std::int32_t> ints_;
  std::vector<std::uint8_t> triggers_;
  std::int32_t state_ = -1;          // -1: the default state is entered at the next evaluation
  float time_ = 0;
  std::uint32_t generation_ = 0;     // bumped on every start-over; stale queued events are dropped
  std::vector<Handle<Object>> curveTargets_;
  std::vector<Pending> pending_;
  std::int64_t systemSlot_ = -1;     // place in the animation system's list while enabled
};

}  // namespace platform
