#include "platform/anim/animation_system.h"

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {

struct State {
  std::vector<Animator*> list;              // enabled animators; removed ones are null until compacted
  std::size_t nullSlots = 0;
  std::vector<Handle<Animator>> withEvents; // reused every frame
};

State& S() {
  static State state;
  return state;
}

void Compact(State& s) {
  std::size_t w = 0;
  for (Animator* a : s.list) {
    if (!a) continue;
    s.list[w++] = a;
  }
  s.list.resize(w);
  s.nullSlots = 0;
}

}  // namespace

std::size_t AnimationSystem::activeCount() {
  auto& s = S();
  return s.list.size() - s.nullSlots;
}

void AnimationSystem::Add(Animator* animator) {
  // Systems outlive engine resets, so one registration serves the whole process.
  static const int systemId = Engine::Get().AddSystem(Phase::Animation, &AnimationSystem::Run);
  (void)systemId;
  auto& s = S();
  if (animator->systemSlot_ >= 0) return;
  animator->systemSlot_ = static_cast<std::int64_t>(s.list.size());
  s.list.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  auto& s = S();
  auto slot = animator->systemSlot_;
  if (slot < 0) return;
  animator->systemSlot_ = -1;
  if (static_cast<std::size_t>(slot) < s.list.size() && s.list[slot] == animator) {
    s.list[slot] = nullptr;
    ++s.nullSlots;
  }
}

void AnimationSystem::Run() {
  auto& s = S();
  if (s.nullSlots > 0) {
    Compact(s);
    for (std::size_t i = 0; i < s.list.size(); ++i) s.list[i]->systemSlot_ = static_cast<std::int64_t>(i);
  }
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Evaluation runs no game code, so the list does not change under this loop.
  for (Animator* a : s.list) {
    a->Evaluate(a->unscaledTime_ ? unscaled : scaled);
    if (!a->pending_.empty()) s.withEvents.emplace_back(a);
  }
  // Handlers may enable or disable animators (and so change the list); they see handles only.
  for (std::size_t i = 0; i < s.withEvents.size(); ++i)
    if (Animator* a = s.withEvents[i].get()) a->DispatchPending();
  s.withEvents.clear();
}

}  // namespace platform
