// One frame of the battle scene, headless, while the hero runs a long combo on the enemy: the
// board refilling, both combatants' animators and clip events, hits with their numbers,
// particles and sounds, the HUD, and the draw list the frame records. The enemy is given HP enough never to fall, so every timed
// frame is a frame of the combo; between combos (untimed) the turn goes round once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/system/data_folder.h"
#include "scratch_folder.h"

using namespace platform;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr std::int32_t kCombo = 15;  // normal attacks before the special one

void StepUntil(bool (*done)(), int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) Engine::Get().StepFrames(1, kStep);
}

CharController* Hero() { return StageController::sc->player->myChar.get(); }
CharController* Foe() { return StageController::sc->enemy->myChar.get(); }

// The hero's turn with a link of kCombo: the board's hand-over, as a finished link makes it.
void StartCombo() {
  StepUntil([] { return StageController::IsPlayerInput(); }, 600);
  Foe()->maxHP = 1 << 22;  // the enemy never falls: every timed frame is one of the combo
  Foe()->hpNow = 1 << 22;
  StageController::SetPlayerAction();
  StageController::sc->CircleSelectAttack(kCombo, StageController::GetEnemyColorNow());
  StepUntil([] { return Hero()->showHitCombo; }, 120);
}

void BM_BattleFrameDuringCombo(benchmark::State& state) {
  ScratchFolder data;
  ResetHooks::ResetAll();
  Random::InitState(11);
  Resources::SetRoot(LINKBATTLE_ASSETS_DIR);
  DataFolder::Set(data.path);
  RegisterSceneFiles();
  RenderSystem::Install();  // as the headless game does: every frame records what it would draw
  if (!SceneManager::LoadSceneNow("Stage01") || !SaveDataObject::data) {
    state.SkipWithError("the battle scene did not load");
    return;
  }
  SaveDataObject::data->stageNow = 7;
  for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
  Engine::Get().StepFrames(1, kStep);
  if (!StageController::sc || !StageController::sc->player || !StageController::sc->enemy || !Hero() || !Foe()) {
    state.SkipWithError("the battle scene has no combatants");
    return;
  }
  StageController::sc->StartGame();
  Engine::Get().StepFrames(300, kStep);  // the board fills and settles
  StartCombo();

  std::int64_t comboFrames = 0, combos = 1, damage = 0;
  for (auto _ : state) {
    if (!Hero()->showHitCombo) {
      state.PauseTiming();
      StartCombo();
      ++combos;
      state.ResumeTiming();
    }
    const std::int32_t before = Foe()->hpNow;
    Engine::Get().StepFrames(1, kStep);
    damage += before - Foe()->hpNow;
    ++comboFrames;
  }
  state.counters["frames_per_combo"] = static_cast<double>(comboFrames) / static_cast<double>(combos);
  state.counters["damage_per_frame"] = static_cast<double>(damage) / static_cast<double>(comboFrames);
  state.counters["board_circles"] = static_cast<double>(StageController::GetCircleManager()->circles.size());
  ResetHooks::ResetAll();
}
BENCHMARK(BM_BattleFrameDuringCombo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
