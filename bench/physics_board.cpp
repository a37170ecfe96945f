// One physics step of a board of 40 circles in a walled well: while the pile falls and settles,
// and once it is at rest. Each step runs as one frame of 0.02 s, so syncing and writing the poses
// back are counted too.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics2d/body2d.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d.h"

using namespace platform;

namespace {

constexpr int kCircles = 40;
constexpr double kStep = 0.02;

void BuildBoard() {
  Engine::Reset();
  Physics2D::Reset();
  auto wall = [](Vec2 at, Vec2 size) {
    auto* o = Object::Create("Wall");
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
  };
  wall({0, -4.5f}, {6, 1});
  wall({-2.6f, 0}, {1, 12});
  wall({2.6f, 0}, {1, 12});
  for (int i = 0; i < kCircles; ++i) {
    auto* o = Object::Create("Circle");
    float x = -1.6f + 0.8f * static_cast<float>(i % 5) + (i / 5 % 2 ? 0.2f : 0.0f);
    o->transform().SetPosition({x, 0.5f + 0.7f * static_cast<float>(i / 5), 0});
    o->transform().SetLocalScale({0.6f, 0.6f, 1});
    o->AddComponent<CircleCollider2D>();
    o->AddComponent<Body2D>();
  }
}

void BM_BoardStepWhileSettling(benchmark::State& state) {
  constexpr int kStepsPerDrop = 200;  // about how long the pile takes to come to rest
  int steps = kStepsPerDrop;
  for (auto _ : state) {
    if (steps == kStepsPerDrop) {
      state.PauseTiming();
      BuildBoard();
      steps = 0;
      state.ResumeTiming();
    }
    Engine::Get().StepFrames(1, kStep);
    ++steps;
  }
  Engine::Reset();
}
BENCHMARK(BM_BoardStepWhileSettling)->Unit(benchmark::kMicrosecond);

void BM_BoardStepAtRest(benchmark::State& state) {
  BuildBoard();
  Engine::Get().StepFrames(500, kStep);
  for (auto _ : state) Engine::Get().StepFrames(1, kStep);
  Engine::Reset();
}
BENCHMARK(BM_BoardStepAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
