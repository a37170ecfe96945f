// One frame of the board's test scene with a full, settled board of 20 circles: at rest, and
// while a link of eight circles is being drawn (the finger steps back and forth between the
// last two circles, so every frame the link changes and the markers and looks are redone).
// Every frame records its draw list, as the game does; the variants named so build none.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "board/circle_selector.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/input/screen.h"
#include "platform/render/render_system.h"
#include "platform/render/window_event.h"

using namespace platform;

namespace {

constexpr double kStep = 1.0 / 60.0;

CircleManager* BuildSettledBoard(bool drawList) {
  if (drawList) RenderSystem::Install();
  else RenderSystem::Uninstall();
  ResetHooks::ResetAll();
  Random::InitState(7);
  Resources::SetRoot(LINKBATTLE_ASSETS_DIR);
  RegisterSceneFiles();
  SceneManager::LoadSceneNow("BoardTest");
  Engine::Get().StepFrames(1, kStep);
  BuffManager::GetCollectedBuffs()->clear();
  Engine::Get().StepFrames(300, kStep);
  return StageController::GetCircleManager();
}

Vec2 WindowPixel(CircleManager* board, Object* o) {
  Vec3 s = board->cam->WorldToScreenPoint(o->transform().position());
  return {s.x, static_cast<float>(Screen::height()) - s.y};
}

void BoardFrameAtRest(benchmark::State& state, bool drawList) {
  BuildSettledBoard(drawList);
  for (auto _ : state) Engine::Get().StepFrames(1, kStep);
  ResetHooks::ResetAll();
}

void BoardFrameWhileLinking(benchmark::State& state, bool drawList) {
  CircleManager* board = BuildSettledBoard(drawList);
  std::vector<Object*> path;
  for (std::size_t i = 0; i < 8; ++i) {
    Object* o = board->circles[i].get();
    o->GetComponent<CircleProperty>()->colorValue = PropColor::Red;
    path.push_back(o);
  }
  ApplyWindowEvent({WindowEvent::Kind::MouseDown, WindowPixel(board, path[0])});
  Engine::Get().StepFrames(1, kStep);
  for (std::size_t i = 1; i < path.size(); ++i) {
    ApplyWindowEvent({WindowEvent::Kind::MouseMove, WindowPixel(board, path[i])});
    Engine::Get().StepFrames(1, kStep);
  }
  bool back = true;
  for (auto _ : state) {
    Object* to = back ? path[path.size() - 2] : path.back();
    ApplyWindowEvent({WindowEvent::Kind::MouseMove, WindowPixel(board, to)});
    Engine::Get().StepFrames(1, kStep);
    back = !back;
  }
  state.counters["linked"] = static_cast<double>(Object::FindAnyOfType<CircleSelector>()->selectedCircle.size());
  ResetHooks::ResetAll();
}

void BM_BoardFrameAtRest(benchmark::State& state) { BoardFrameAtRest(state, true); }
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);
void BM_BoardFrameAtRestWithoutDrawList(benchmark::State& state) { BoardFrameAtRest(state, false); }
BENCHMARK(BM_BoardFrameAtRestWithoutDrawList)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameWhileLinking(benchmark::State& state) { BoardFrameWhileLinking(state, true); }
BENCHMARK(BM_BoardFrameWhileLinking)->Unit(benchmark::kMicrosecond);
void BM_BoardFrameWhileLinkingWithoutDrawList(benchmark::State& state) { BoardFrameWhileLinking(state, false); }
BENCHMARK(BM_BoardFrameWhileLinkingWithoutDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
