/*
 * Holds the battle's shared state behind static functions, so that other parts need no reference
 * to the controller. OnCreate claims the static handle sc, and OnStart prepares the turn list and
 * the buffs before GetReady sets up the stage. After that the queries compare gameState through
 * StateIs, while the writers change it through SetState. ResetStatics puts the static values back
 * to their starting ones.
 */
#include "battle/stage_controller.h"

#include "battle/buff_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(StageController)

platform::Handle<StageController> StageController::sc;
std::int32_t StageController::CurrentPlayingStageId = 0;
float StageController::tmpTimeScale = 1.0f;

void StageController::VisitFields(platform::FieldVisitor& v) {
  v.Field("circleManager", circleManager);
  v.Field("enemyColor", enemyColor);
  v.Field("player", player);
  v.Field("enemy", enemy);
  v.Field("startEndAnim", startEndAnim);
  v.Field("pauseScreen", pauseScreen);
  v.Field("enemyWaveUI", enemyWaveUI);
  v.Field("healthBarUI", healthBarUI);
  v.Field("menuUI", menuUI);
  v.Field("warningAnim", warningAnim);
  v.Field("doubleRewardButton", doubleRewardButton);
}

void StageController::OnCreate() {
  // A component that loses the claim stops here and leaves its wave count untouched.
  if (!platform::ClaimKeptInstance(sc, this)) return;
  waveCount = 1;
}

void StageController::OnStart() {
  InitOnce();
  if (menuUI) {
    // Found by name, not listed in VisitFields, and looked up before GetReady so the set-up can
    // already use it. It stays unset when the menu or its child is absent.
    if (platform::Object* top = menuUI->Find("TopMenu")) resourceAnim = top->GetComponent<platform::Animator>();
  }
  GetReady();
}

void StageController::InitOnce() {
  endTurnList.clear();
  BuffManager::Init();
}

namespace {
bool StateIs(GameState s) { return StageController::sc && StageController::sc->gameState == s; }
}  // namespace

bool StageController::IsBeforeGame() { return StateIs(GameState::Before); }
bool StageController::IsPlayerInput() { return StateIs(GameState::PlayerInput); }
bool StageController::IsPlayerAction() { return StateIs(GameState::PlayerAction); }
bool StageController::IsEnemyTurn() { return StateIs(GameState::EnemyTurn); }
// Pause replaces the running state instead of adding to it, so the turn queries answer false while
// it lasts.
bool StageController::IsPaused() { return StateIs(GameState::Pause); }
bool StageController::IsGameOver() { return StateIs(GameState::GameOver); }

std::int32_t StageController::GetWaveNow() { return sc ? sc->waveCount : 1; }

std::int32_t StageController::GetMainColorIdx() {
  // Uses the stage from the save data, not CurrentPlayingStageId. Stage 5 gives 4 % 3 = 1 and
  // stage 7 gives 0; the result is 0 to 2 for stages from 1 up.
  return (SaveDataObject::GetStageToPlay() - 1) % 3;
}

PropColor StageController::GetEnemyColorNow() {
  if (!sc) return PropColor::Red;
  // The hero's character is asked first; enemyColor counts only when the player or its character
  // is not set.
  if (sc->player && sc->player->myChar) return sc->player->myChar->GetEnemyColor();
  return sc->enemyColor;
}

CircleManager* StageController::GetCircleManager() { return sc ? sc->circleManager.get() : nullptr; }

std::vector<platform::Handle<platform::Object>> StageController::GetMainCircles() {
  std::vector<platform::Handle<platform::Object>> out;
  CircleManager* board = GetCircleManager();
  if (!board) return out;
  const auto main = static_cast<PropColor>(GetMainColorIdx());
  for (const auto& circle : board->circles) {
    platform::Object* o = circle.get();
    if (!o) continue;
    auto* cp = o->GetComponent<CircleProperty>();
    // Only an exact match counts, so a two-colour circle that contains the main colour is left
    // out.
    if (cp && cp->colorValue == main) out.emplace_back(o);
  }
  return out;
}

void StageController::SetState(GameState state) {
  // No transition is checked: any state may follow any other, and callers keep the order.
  if (sc) sc->gameState = state;
}

void StageController::SetPlayerInput() { SetState(GameState::PlayerInput); }
void StageController::SetPlayerAction() { SetState(GameState::PlayerAction); }
void StageController::SetEnemyTurn() { SetState(GameState::EnemyTurn); }

void StageController::SetGameOver() {
  // The buffs are cleared even when there is no instance to take the new state.
  BuffManager::SetBuffClear();
  SetState(GameState::GameOver);
}

void StageController::GetExtraCircle() {
  if (CircleManager* board = GetCircleManager()) board->GetExtraCircle();
}

void StageController::ResetStatics() {
  sc.Reset();
  CurrentPlayingStageId = 0;
  tmpTimeScale = 1.0f;
}

PLATFORM_RESET_HOOK(StageController::ResetStatics);
