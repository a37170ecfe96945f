// One frame of the battle scene, headless, over whole turns: the hero's long combo on the enemy
// (both combatants' animators and clip events, hits with their numbers, particles and sounds),
// the enemy's turn that answers it and the hand-overs between them, with the board refilling,
// the HUD and the draw list every frame records, as the headless game does. Every frame is
// timed. The enemy is given HP enough never to fall and the hero's HP is filled at each of its
// turns, so the turns go round for as long as the benchmark runs.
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
void BeginHeroTurn() {
  Foe()->maxHP = 1 << 22;  // the enemy never falls: the turns go on
  Foe()->hpNow = 1 << 22;
  Hero()->SetHP(Hero()->MaxHP());
  StageController::SetPlayerAction();
  StageController::sc->CircleSelectAttack(kCombo, StageController::GetEnemyColorNow());
}

void BM_BattleFrameOverWholeTurns(benchmark::State& state) {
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
  StepUntil([] { return StageController::IsPlayerInput(); }, 600);
  if (!StageController::IsPlayerInput()) {
    state.SkipWithError("the stage never waited for the player");
    return;
  }

  std::int64_t frames = 0, heroTurns = 0, enemyFrames = 0, comboFrames = 0;
  for (auto _ : state) {
    if (StageController::IsPlayerInput()) {
      BeginHeroTurn();
      ++heroTurns;
    }
    Engine::Get().StepFrames(1, kStep);
    ++frames;
    if (StageController::IsEnemyTurn()) ++enemyFrames;
    if (Hero()->showHitCombo) ++comboFrames;
    if (StageController::IsGameOver()) {
      state.SkipWithError("the stage ended: the turns did not go round");
      return;
    }
  }
  const double all = static_cast<double>(frames);
  state.counters["frames_per_turn"] = all / static_cast<double>(heroTurns);
  state.counters["enemy_turn_share"] = static_cast<double>(enemyFrames) / all;
  state.counters["combo_share"] = static_cast<double>(comboFrames) / all;
  state.counters["board_circles"] = static_cast<double>(StageController::GetCircleManager()->circles.size());
  ResetHooks::ResetAll();
}
BENCHMARK(BM_BattleFrameOverWholeTurns)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
