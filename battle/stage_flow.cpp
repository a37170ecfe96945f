// The stage controller's set-up, start, pause, resets and the hero-change operations.
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/action_cam.h"
#include "battle/att_obj_anim_event.h"
#include "battle/buff_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "battle/stage_gates.h"
#include "battle/ui_anim_controller.h"
#include "board/circle_manager.h"
#include "core/buff_numbers.h"
#include "core/save_data_object.h"
#include "core/util.h"
#include "fx/particle_player.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

using platform::Routine;
using platform::Time;
using platform::WaitSeconds;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsParamNames;

namespace {
constexpr std::int32_t kNewHeroParticle = 17;
constexpr float kResetDelay = 0.6f;
}  // namespace

void StageController::SetVisible(platform::Object* o, bool visible) {
  if (o) o->SetActive(visible);
}

void StageController::GetReady() {
  // A slow motion cut short (its receiver went back to the pool mid-effect) must not carry over.
  Time::SetTimeScale(1);
  gameState = GameState::Before;
  // No slow motion of the last stage, finished or cut short, carries into this one.
  Time::SetTimeScale(1);
  _rewardDoubled = false;
  CurrentPlayingStageId = SaveDataObject::GetStageToPlay();
  if (const std::int32_t saved = SaveDataObject::GetStageNow(); saved != CurrentPlayingStageId)
    platform::Log::Warning("StageController: the saved stage {} is below 1; stage {} is played", saved,
                           CurrentPlayingStageId);
  CloseStageEnd();
  SetVisible(doubleRewardButton.get(), false);
  if (startEndAnim) {
    startEndAnim->SetTrigger("enter");
    if (platform::Object* label = startEndAnim->object()->Find("StageNum"))
      if (auto* text = label->GetComponent<platform::Text>()) text->SetText("Level " + Util::GetTwoDigits(CurrentPlayingStageId));
  }
  if (player) player->StartTurn();
  if (enemy) enemy->StartTurn();
  SetVisible(enemyWaveUI.get(), false);
  SetVisible(healthBarUI.get(), false);
  SetVisible(menuUI.get(), true);
  BuffManager::GetReady();
  CheckTutorial();
}

void StageController::CheckTutorial() {
  StageGates::Get().ActivateTutorial(SaveDataObject::GetStageNow(), gameState);
}

void StageController::StartGame() {
  if (!StageGates::Get().TutEnd()) return;
  delayedStartRoutine_ = StartRoutine(DelayedStart());
}

Routine StageController::DelayedStart() {
  if (startEndAnim) startEndAnim->SetTrigger("start");
  SetVisible(menuUI.get(), false);
  co_await WaitSeconds(0.5f);
  SetVisible(enemyWaveUI.get(), true);
  SetVisible(healthBarUI.get(), true);
  _stageStartRealtime = static_cast<float>(Time::realtimeSinceStartup());
  AnalyticsManager::Log(AnalyticsEventNames::StageStart, AnalyticsParamNames::StageId,
                        static_cast<std::int64_t>(CurrentPlayingStageId), AnalyticsParamNames::WaveNum,
                        static_cast<std::int64_t>(waveCount));
  SetPlayerInput();
  CheckTutorial();
}

// ---------------------------------------------------------------- pause

void StageController::PauseButtonPushed() {
  StageController* self = sc.get();
  if (!self) return;
  if (self->gameState != GameState::Pause && self->gameState != GameState::GameOver) {
    self->tmpState = self->gameState;
    self->gameState = GameState::Pause;
    self->SetVisible(self->pauseScreen.get(), true);
    BuffManager::ShowCollectedBuffs(true);
    tmpTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
  } else if (self->gameState == GameState::Pause &&
             (!self->pauseScreen || self->pauseScreen->activeInHierarchy())) {
    self->gameState = self->tmpState;
    self->SetVisible(self->pauseScreen.get(), false);
    BuffManager::ShowCollectedBuffs(false);
    Time::SetTimeScale(tmpTimeScale);
  }
}

// The pause holds game time: a time effect that ramps in real time keeps writing the time
// scale behind the pause screen; its latest value becomes the one the resume restores.
void StageController::OnLateUpdate() {
  if (gameState != GameState::Pause) return;
  float written = Time::timeScale();
  if (written == 0) return;
  tmpTimeScale = written;
  Time::SetTimeScale(0);
}

// ---------------------------------------------------------------- resets

void StageController::GetToNextStage() {
  if (resetRoutine_) return;
  resetRoutine_ = StartRoutine(DelayedReset(kResetDelay));
}

void StageController::ResetStage() { GetToNextStage(); }

void StageController::GetToTitle() {
  if (resetRoutine_) return;
  if (StageGates& gates = StageGates::Get(); !gates.TutEnd()) gates.SetTutEnd();
  PauseButtonPushed();
  resetRoutine_ = StartRoutine(DelayedReset(kResetDelay));
}

Routine StageController::DelayedReset(float delay) {
  // The reward screen closes with the press: nothing more is paid for it, and no slow motion
  // of the old stage holds the reset back or outlasts it.
  CloseStageEnd();
  EndSlowMotions();
  if (startEndAnim) startEndAnim->SetTrigger("reset");
  SetVisible(doubleRewardButton.get(), false);
  co_await WaitSeconds(delay);

  // Nothing of the old stage may land on the new one: no pending flip, no pending start.
  StopRoutine(nextStepRoutine_);
  StopRoutine(delayedStartRoutine_);
  endTurnList.clear();
  waveCount = 1;
  if (CircleManager* board = circleManager.get()) {
    board->ResetCircles();
    board->GetReady();
  }
  BuffManager::ResetBuffs();
  UIAnimController::SetAnimsIdle();
  if (player) player->ResetCharacter();
  if (enemy) enemy->ResetCharacters();
  ResetBattleEffects();
  co_await WaitSeconds(0.2f);

  if (player) player->ResetCharacter();
  if (enemy) enemy->ResetCharacters();
  ResetBattleEffects();
  endTurnList.clear();
  GetReady();
  BuffManager::HideSelectionUI();
}

// The skill objects and camera moves of the last stage, or any a routine started during the
// reset, end here: no stray hit, zoom or shake on the next stage.
void StageController::ResetBattleEffects() {
  AttObjAnimEvent::ReturnAllOut();
  if (ActionCam* cam = ActionCam::mCam.get()) cam->ResetCam();
}

// ---------------------------------------------------------------- menus and heroes

void StageController::ShowMenu(bool show) { SetVisible(menuUI.get(), show); }
void StageController::DisableMenu() { SetVisible(menuUI.get(), false); }
void StageController::ResetUI() { BuffManager::HideSelectionUI(); }

void StageController::ChangeHero(std::int32_t num) {
  SaveDataObject::ChangeSelectedCharacter(num);
  if (player) player->InitCharacter();
}

void StageController::ChangeCharacterInstance(std::int32_t num) {
  if (player) player->ChangeInstance(num);
}

void StageController::NewCharSelectParticlePlay() {
  if (sc && sc->player) ParticlePlayer::PlayExtraParticle(kNewHeroParticle, sc->player->object());
}

void StageController::ActiveImmediateSkill(std::int32_t buffNum) {
  PlayerController* hero = sc ? sc->player.get() : nullptr;
  if (!hero) return;
  auto v = static_cast<std::int32_t>(BuffManager::GetBuffEffectNum(buffNum));
  if (buffNum == BuffNum::MaxHp) hero->IncreaseMaxHP(v);
  else if (buffNum == BuffNum::Recover) hero->RecoverHP(v);
}
