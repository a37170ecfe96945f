// One frame with 10,000 updating components (alone, and looking up a sibling component and their
// world position each frame, as the battle's components do), and resuming 10,000 routines that
// wait a frame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"

using namespace platform;

namespace {

struct Spinner : Component {
  float angle = 0;
  void OnUpdate() override { angle += 1.0f; }
};

// Reads its object's spinner and where it stands in the world, three levels down.
struct Follower : Component {
  float seen = 0;
  float x = 0;
  void OnUpdate() override {
    if (auto* s = object()->GetComponent<Spinner>()) seen = s->angle;
    x += transform().position().x;
  }
};

struct Waiter : Component {
  int resumed = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
};

void BM_FrameWith10kComponents(benchmark::State& state) {
  Engine::Reset();
  for (int i = 0; i < 10000; ++i) Object::Create("o")->AddComponent<Spinner>();
  Engine::Get().StepFrames(1);
  for (auto _ : state) Engine::Get().StepFrames(1);
  Engine::Reset();
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kComponentsLookingUp(benchmark::State& state) {
  Engine::Reset();
  for (int i = 0; i < 2500; ++i) {
    Object* top = Object::Create("top");
    top->transform().SetLocalPosition({1, 2, 0});
    for (int k = 0; k < 2; ++k) {
      Object* mid = Object::Create("mid", top);
      mid->transform().SetLocalPosition({0.5f, 0, 0});
      Object* leaf = Object::Create("leaf", mid);
      leaf->AddComponent<Spinner>();
      leaf->AddComponent<Follower>();
    }
  }
  Engine::Get().StepFrames(1);
  for (auto _ : state) Engine::Get().StepFrames(1);
  Engine::Reset();
}
BENCHMARK(BM_FrameWith10kComponentsLookingUp)->Unit(benchmark::kMicrosecond);

void BM_Resume10kWaitingRoutines(benchmark::State& state) {
  Engine::Reset();
  auto* w = Object::Create("w")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) w->StartRoutine(w->Loop());
  Engine::Get().StepFrames(1);
  for (auto _ : state) Engine::Get().StepFrames(1);
  benchmark::DoNotOptimize(w->resumed);
  Engine::Reset();
}
BENCHMARK(BM_Resume10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
