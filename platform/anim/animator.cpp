/*
 * Runs a controller's states for one object. Setters only store parameters; Evaluate reads them
 * once a frame, takes at most one trigger transition or else lets time run, and then writes the
 * pose. Entering a state and advancing time both queue clip events, which DispatchPending calls
 * later, once the other animators have been evaluated too. StartOver sizes ints_ and triggers_ for
 * the bound controller, so code that indexes them must first bind or check that bound_ equals
 * controller_.
 */
#include "platform/anim/animator.h"

#include <cstring>

#include "platform/anim/animation_loaders.h"
#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(Animator)

namespace {
// Controllers and clips load by path wherever an Animator can be named.
[[maybe_unused]] const bool kindsRegistered = (RegisterAnimationResourceKinds(), true);

// Clip ends (wraps and exit transitions) one animator may pass in one frame; a cycle of empty
// states or a tiny looping clip after a long stall stops here and goes on next frame.
constexpr int kMaxClipEndsPerFrame = 64;

// The same bits (so -0 and 0 differ): a curve held at its end writes the same pose every frame,
// and a pose written again unchanged would mark the object moved.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Animator::Animator() = default;

// Takes the raw pointer out of the system's list; it does nothing if OnDisable has already done
// so.
Animator::~Animator() { AnimationSystem::Remove(this); }

// ---------------------------------------------------------------- controller and lifecycle

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // A field write can change controller_ alone, so both pointers are compared. Assigning the
  // controller that is already bound keeps the current state and parameters.
  if (controller == controller_ && controller == bound_) return;
  controller_ = std::move(controller);
  StartOver();
}

void Animator::BindIfChanged() {
  if (bound_ != controller_) StartOver();
}

void Animator::StartOver() {
  bound_ = controller_;
  ints_.assign(bound_ ? bound_->ints.size() : 0, 0);
  triggers_.assign(bound_ ? bound_->triggers.size() : 0, 0);
  state_ = -1;
  time_ = 0;
  // A dispatch in progress works on its own list, which clearing pending_ does not reach; the new
  // number is what stops it.
  ++generation_;
  curveTargets_.clear();
  pending_.clear();
}

void Animator::OnEnable() {
  StartOver();
  AnimationSystem::Add(this);
}

void Animator::OnDisable() {
  AnimationSystem::Remove(this);
  // If another animator's handler disables this one before its turn, the events it queued this
  // frame are dropped.
  pending_.clear();
}

// ---------------------------------------------------------------- parameters

void Animator::SetTrigger(std::string_view name) {
  // Binding has to come before the write: StartOver zeroes the parameters, so a later binding
  // would wipe the trigger just set.
  BindIfChanged();
  if (!bound_) return;
  // A trigger is a flag and not a count: two calls before one evaluation still allow one
  // transition.
  if (auto i = bound_->FindTrigger(name); i >= 0) triggers_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  BindIfChanged();
  if (!bound_) return;
  if (auto i = bound_->FindTrigger(name); i >= 0) triggers_[i] = 0;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
  BindIfChanged();
  if (!bound_) return;
  if (auto i = bound_->FindInt(name); i >= 0) ints_[i] = value;
}

std::int32_t Animator::GetInteger(std::string_view name) const {
  // A controller written by a field and not bound yet still reads its starting values: 0.
  if (!bound_ || bound_ != controller_) return 0;
  auto i = bound_->FindInt(name);
  return i >= 0 ? ints_[i] : 0;
}

Object* Animator::GetBoneObject(HumanBone bone) const {
  auto* bones = object() ? object()->GetComponent<HumanoidBones>() : nullptr;
  return bones ? bones->Find(bone) : nullptr;
}

AnimatorInspection Animator::Inspect() const {
  AnimatorInspection r;
  const AnimatorController* c = controller_.get();
  if (!c) return r;
  // Until the new controller is bound, the arrays have the old one's sizes and must not be indexed
  // by the new one's parameters.
  const bool live = bound_ == controller_;
  if (live && state_ >= 0) {
    r.state = c->states[state_].name;
    r.time = time_;
  }
  for (std::size_t i = 0; i < c->triggers.size(); ++i)
    if (live && triggers_[i]) r.triggers.push_back(c->triggers[i]);
  for (std::size_t i = 0; i < c->ints.size(); ++i) r.ints.emplace_back(c->ints[i], live ? ints_[i] : 0);
  return r;
}

// ---------------------------------------------------------------- evaluation

void Animator::Evaluate(float dt) {
  BindIfChanged();
  if (!bound_ || bound_->states.empty()) return;
  bool entered = false;
  if (state_ < 0) {
    auto d = bound_->defaultState;
    // An index out of range falls back to state 0, which exists because a controller without
    // states has returned above.
    Enter(d >= 0 && static_cast<std::size_t>(d) < bound_->states.size() ? d : 0);
    entered = true;
  }
  // Tried even in the frame of the first entry, so a trigger set early leaves the default state at
  // once; that state's events at time 0 stay queued.
  if (TakeTriggerTransition()) entered = true;
  // A state entered this frame starts at its first instant; time runs from the next frame.
  if (!entered && dt > 0) Advance(dt);
  SampleCurves(bound_->states[state_], time_);
}

// Exit transitions skip the trigger test, so callers must sort them out by atExit themselves.
bool Animator::Matches(const AnimatorTransition& t) const {
  if (!t.atExit) {
    if (t.trigger < 0 || static_cast<std::size_t>(t.trigger) >= triggers_.size() || !triggers_[t.trigger])
      return false;
  }
  if (t.condition) {
    const auto& c = *t.condition;
    if (c.param < 0 || static_cast<std::size_t>(c.param) >= ints_.size()) return false;
    bool equal = ints_[c.param] == c.value;
    // With the parameter at 3 and the condition's value 3, Equals passes and the other comparison
    // fails; with the parameter at 4 it is the reverse.
    if (equal != (c.compare == IntCompare::Equals)) return false;
  }
  return t.to >= 0 && static_cast<std::size_t>(t.to) < bound_->states.size();
}

bool Animator::TakeTriggerTransition() {
  auto take = [&](const std::vector<AnimatorTransition>& list) {
    for (const auto& t : list) {
      if (t.atExit || !Matches(t)) continue;
      // Only the trigger of the transition taken is consumed; others stay set for later
      // evaluations.
      triggers_[t.trigger] = 0;
      Enter(t.to);
      return true;
    }
    return false;
  };
  // Any-state transitions come first, so they win over the state's own for the same trigger.
  if (take(bound_->anyState)) return true;
  return take(bound_->states[state_].transitions);
}

void Animator::Enter(std::int32_t state) {
  state_ = state;
  time_ = 0;
  const AnimatorState& s = bound_->states[state_];
  curveTargets_.clear();
  if (s.clip && !s.clip->curves.empty()) {
    for (const auto& curve : s.clip->curves) {
      Transform* t = object()->transform().Find(curve.path);
      Object* target = t ? t->object() : nullptr;
      // The flag sits on the curve, which animators share, so one warning covers them all.
      if (!target && !curve.reportedMissing) {
        curve.reportedMissing = true;
        Log::Warning("Clip \"{}\" animates \"{}\", which \"{}\" does not have", s.clip->path(), curve.path,
                     object()->name());
      }
      const bool tints = curve.property == CurveProperty::Color || curve.property == CurveProperty::Alpha;
      if (target && tints && !target->GetComponent<Graphic>()) {
        if (!curve.reportedMissing) {
          curve.reportedMissing = true;
          Log::Warning("Clip \"{}\" tints \"{}\" of \"{}\", which has no image or text", s.clip->path(), curve.path,
                       object()->name());
        }
        target = nullptr;
      }
      // A missing target still gets an empty entry, because SampleCurves pairs targets and curves
      // by index.
      curveTargets_.emplace_back(target);
    }
  }
  QueueEvents(s, 0, 0, true);
}

void Animator::Advance(float dt) {
  float remaining = dt;  // animator seconds still to play this frame
  for (int ends = 0; ends < kMaxClipEndsPerFrame; ++ends) {
    const AnimatorState& s = bound_->states[state_];
    const float speed = s.speed;
    // Also keeps the division by speed below from meeting zero; a state whose speed is not
    // positive stands still.
    if (!(speed > 0) || !(remaining > 0)) return;
    const float length = s.length();
    const float t1 = time_ + remaining * speed;
    if (t1 < length) {
      QueueEvents(s, time_, t1, false);
      time_ = t1;
      return;
    }
    // The clip ends inside this frame: its remaining events come first.
    QueueEvents(s, time_, length, false);
    remaining = (t1 - length) / speed;
    const AnimatorTransition* exit = nullptr;
    // The first match in list order wins, and it is looked for before looping, so a looping state
    // can leave at its end.
    for (const auto& t : s.transitions)
      if (t.atExit && Matches(t)) {
        exit = &t;
        break;
      }
    if (exit) {
      // Evaluate samples only the state it ends in, so the final pose is written here, before
      // Enter replaces the curve targets.
      SampleCurves(s, length);
      Enter(exit->to);
      continue;
    }
    if (s.loops()) {
      time_ = 0;
      QueueEvents(s, 0, 0, true);
      continue;
    }
    // The next frame arrives here again with no events left to queue and checks the exits anew, so
    // an integer changed later can still release the state.
    time_ = length;  // held at its end until a transition leaves it
    return;
  }
}

void Animator::QueueEvents(const AnimatorState& s, float after, float upTo, bool includeStart) {
  if (!s.clip) return;
  const auto& events = s.clip->events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    float t = events[i].time;
    if (t > upTo) break;  // events are in time order
    // The span excludes its start and includes its end: an event at 0.5 fires in the frame that
    // reaches 0.5 and not again in the next. includeStart adds events exactly at the start, for
    // entries and wraps.
    if (t > after || (includeStart && t >= after)) pending_.push_back({s.clip, static_cast<std::uint32_t>(i)});
  }
}

void Animator::SampleCurves(const AnimatorState& s, float time) {
  if (!s.clip || s.clip->curves.empty()) return;
  const auto& curves = s.clip->curves;
  for (std::size_t i = 0; i < curves.size() && i < curveTargets_.size(); ++i) {
    Object* target = curveTargets_[i].get();
    // Empty when Enter found no usable child, or when the child has been destroyed since.
    if (!target) continue;
    const CurveValue v = curves[i].Sample(time);
    Transform& t = target->transform();
    switch (curves[i].property) {
      case CurveProperty::Position:
        if (const Vec3 p = ClipCurve::AsVec3(v); !SameBits(p, t.localPosition())) t.SetLocalPosition(p);
        break;
      case CurveProperty::Rotation:
        // Compared as quaternions, the form the transform stores, and not as the curve's Euler
        // angles.
        if (const Quat q = Quat::Euler(ClipCurve::AsVec3(v)); !SameBits(q, t.localRotation())) t.SetLocalRotation(q);
        break;
      case CurveProperty::Scale:
        if (const Vec3 s = ClipCurve::AsVec3(v); !SameBits(s, t.localScale())) t.SetLocalScale(s);
        break;
      case CurveProperty::Active: {
        const bool shown = v[0] > 0.5f;
        if (target->activeSelf() != shown) target->SetActive(shown);
        break;
      }
      case CurveProperty::Color:
        if (auto* g = target->GetComponent<Graphic>()) g->SetColor(Color{v[0], v[1], v[2], v[3]});
        break;
      case CurveProperty::Alpha:
        if (auto* g = target->GetComponent<Graphic>()) {
          Color c = g->color();
          c.a = v[0];
          g->SetColor(c);
        }
        break;
    }
  }
}

// ---------------------------------------------------------------- event dispatch

void Animator::DispatchPending() {
  if (pending_.empty()) return;
  std::vector<Pending> list;
  // Handlers may start this animator over, which clears pending_, so the loop runs on a separate
  // list. Its entries share ownership of their clips, which keeps the events valid if the
  // controller is swapped.
  list.swap(pending_);
  const std::uint32_t generation = generation_;
  Handle<Animator> self(this);
  bool go = true;
  for (std::size_t i = 0; i < list.size() && go; ++i)
    go = DispatchOne(*list[i].clip, list[i].clip->events[list[i].index], generation);
  if (!self) return;  // destroyed by a handler: touch nothing of it
  // Keep the buffer's capacity for the next frame.
  list.clear();
  if (pending_.empty()) pending_.swap(list);
}

bool Animator::DispatchOne(const AnimationClip& clip, const ClipEvent& e, std::uint32_t generation) {
  Handle<Animator> self(this);
  Object* o = object();
  bool handled = false;
  // The size and the element are read anew on each pass, since a handler may add components. Every
  // component with a matching handler is called, not just the first.
  for (std::size_t k = 0; k < o->components().size(); ++k) {
    Component* c = o->components()[k].get();
    if (c->IsBeingDestroyed()) continue;
    const auto* entry = c->methods().FindFileCall(e.handler, e.arg.kind);
    if (!entry) continue;
    handled = true;
    // A handler without a parameter accepts an event carrying an argument, with no warning.
    if (entry->takes != CallArg::Kind::None && entry->takes != e.arg.kind && !e.reportedMismatch) {
      e.reportedMismatch = true;
      Log::Warning("Clip event \"{}\" at {} s of \"{}\" carries an argument of another kind than its handler takes",
                   e.handler, e.time, clip.path());
    }
    entry->fileCall(*c, e.arg);
    // A handler that deactivated the object (or started this animator over) ends the dispatch.
    if (!self || self->generation_ != generation || !self->isActiveAndEnabled()) return false;
  }
  if (!handled && !e.reportedUnhandled) {
    e.reportedUnhandled = true;
    Log::Warning("Clip event \"{}\" at {} s of \"{}\" has no handler on \"{}\"", e.handler, e.time, clip.path(),
                 o->name());
  }
  return true;
}

}  // namespace platform
