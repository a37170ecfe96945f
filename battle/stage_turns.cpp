// The stage controller's turn hand-over, the attack entry and the waves.
#include <algorithm>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/buff_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "platform/core/log.h"

using platform::Routine;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsParamNames;

void StageController::CircleSelectAttack(std::int32_t count, PropColor color) {
  if (gameState == GameState::Before || gameState == GameState::GameOver) {
    platform::Log::Warning("[StageController] link refused: the stage is not being played");
    return;
  }
  if (player) {
    player->SetAttack(count, color);
    player->StartTurn();
  }
  if (enemy) enemy->StartTurn();
}

void StageController::SetEndAction(CharController* c) {
  if (!sc || !c) return;
  auto& list = sc->endTurnList;
  std::erase_if(list, [](const platform::Handle<CharController>& h) { return !h; });
  if (std::find(list.begin(), list.end(), c) != list.end()) return;
  list.emplace_back(c);
  if (list.size() < 2) return;
  list.clear();
  sc->nextStepRoutine_ = sc->StartRoutine(sc->DelayedNextStep());
}

Routine StageController::DelayedNextStep() {
  co_await platform::WaitSeconds(0.1f);
  // A pause pressed in the very frame the wait ends holds the flip until the resume, which
  // brings back the state the flip belongs to; dropping it would leave an attack unanswered.
  while (gameState == GameState::Pause) co_await platform::NextFrame{};
  if (gameState == GameState::EnemyTurn) SetPlayerInput();
  else if (gameState == GameState::PlayerInput || gameState == GameState::PlayerAction) SetEnemyTurn();
  // Asked before the enemy side takes its next enemy, which empties the queue a frame before
  // the new enemy stands.
  bool stalled = gameState == GameState::EnemyTurn && enemy && enemy->IsAllEnemyDead();
  if (player) player->StartTurn();
  if (enemy) enemy->StartTurn();
  if (stalled && !IsGameOver()) WinStalledStage();
}

void StageController::WinStalledStage() {
  CharController* hero = player ? player->myChar.get() : nullptr;
  CharController* foe = enemy ? enemy->myChar.get() : nullptr;
  bool heroUnhurt = hero && hero->hpNow == hero->MaxHP();
  SetGameWin();
  ShowStageEnd(IsGameOver(), heroUnhurt);
  if (foe && !foe->killReported) {
    foe->killReported = true;
    foe->ReportKill();
  }
}

void StageController::CheckNextWave(std::int32_t nextWaveNum) {
  if (!sc || sc->waveCount >= nextWaveNum) return;
  BuffManager::BuffSelectStart();
  sc->waveCount += 1;
  AnalyticsManager::Log(AnalyticsEventNames::WaveReached, AnalyticsParamNames::StageId,
                        static_cast<std::int64_t>(CurrentPlayingStageId), AnalyticsParamNames::WaveNum,
                        static_cast<std::int64_t>(sc->waveCount));
}
