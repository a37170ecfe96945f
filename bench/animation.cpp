// One frame of 1,000 animated objects whose looping clips fire events every few frames, with
// triggers and ints written during the frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/animation_loaders.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"

using namespace platform;

namespace {

// Receives the clips' events, which find their handlers by the names declared below. The handlers
// do very little, so their own work adds little to the frame time.
struct HitCounter : Component {
  PLATFORM_METHODS(HitCounter)
  int hits = 0;
  std::int32_t combo = 0;
  // Adds the argument's length: "RP|40|NR" counts as 8.
  void Hit(const std::string& arg) { hits += static_cast<int>(arg.size()); }
  void Combo(std::int32_t n) { combo = n; }
  void Step() { ++hits; }
  static void DeclareMethods(MethodTable& m) {
    m.Method("MeleeAttack", &HitCounter::Hit).Method("ShowCombo", &HitCounter::Combo).Method("Step", &HitCounter::Step);
  }
};

std::shared_ptr<AnimationClip> MakeClip(const char* json) {
  auto clip = ParseAnimationClip(json).value;
  return clip;
}

void BM_OneFrame1000AnimatedObjects(benchmark::State& state) {
  // The benchmark library may call this function several times while it settles on an iteration
  // count, so each call resets the engine and builds its objects anew.
  Engine::Reset();
  auto idle = MakeClip(R"({"length": 0.1, "loop": true, "events": [
    {"time": 0, "handler": "Step"}, {"time": 0.02, "handler": "Step"}, {"time": 0.05, "handler": "ShowCombo", "int": 3},
    {"time": 0.08, "handler": "MeleeAttack", "string": "RP|40|NR"}],
    "curves": [{"path": "PosAnim", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [0, 1, 0]}]}]})");
  // Not marked as looping; its second event sits at 0.05 s, exactly the clip's length.
  auto attack = MakeClip(R"({"length": 0.05, "events": [
    {"time": 0.01, "handler": "MeleeAttack", "string": "RP|40|DF"}, {"time": 0.05, "handler": "Step"}]})");
  // Attack is entered from Idle on "normalAttack" while actIdx is not 9, and its exit transition
  // leads back to Idle.
  auto parsed = ParseAnimatorController(R"({
    "ints": ["actIdx"], "triggers": ["normalAttack", "idle"],
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Attack", "trigger": "normalAttack", "when": {"int": "actIdx", "notEquals": 9}}]},
      {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "exit": true}]}],
    "anyState": [{"to": "Idle", "trigger": "idle"}]})",
                                        [&](const std::string& p) { return p == "Idle" ? idle : attack; });
  std::vector<Animator*> animators;
  for (int i = 0; i < 1000; ++i) {
    auto* o = Object::Create("Combatant" + std::to_string(i));
    // The idle clip's position curve addresses this child by its path, so the names must match.
    Object::Create("PosAnim", o);
    auto* a = o->AddComponent<Animator>();
    a->SetController(parsed.value);
    o->AddComponent<HitCounter>();
    animators.push_back(a);
  }
  // One frame before the timed loop keeps the objects' first step out of the measurement.
  Engine::Get().StepFrames(1);
  int frame = 0;
  for (auto _ : state) {
    // A tenth of the objects start an attack each frame.
    for (int i = frame % 10; i < 1000; i += 10) {
      // Frame 3 takes objects 3, 13 and so on to 993, so each object is triggered once in ten
      // frames. Both writes come before the step, and actIdx stays within 0 to 5, so the
      // transition's "not 9" condition holds.
      animators[i]->SetTrigger("normalAttack");
      animators[i]->SetInteger("actIdx", frame % 6);
    }
    ++frame;
    Engine::Get().StepFrames(1);
  }
  Engine::Reset();
}
BENCHMARK(BM_OneFrame1000AnimatedObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
