// The stage end: win and loss with their reports, the final slow motion and the end screen.
// The rewards, their doubling after an ad and the reward texts come with the reward screen.
#include <algorithm>
#include <cmath>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/stage_controller.h"
#include "core/save_data_object.h"
#include "platform/core/time.h"

using platform::Routine;
using platform::Time;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsMap;
using Velmora::Analytics::AnalyticsParamNames;

namespace {
constexpr std::int32_t kClearStagesQuest = 14002;
constexpr std::int32_t kClearNoDamageQuest = 14007;

std::int64_t PlaySeconds(float startRealtime) {
  double played = Time::realtimeSinceStartup() - static_cast<double>(startRealtime);
  return static_cast<std::int64_t>(std::max(0.0, played));
}

void LogStageEnd(const char* event, const StageController& s) {
  AnalyticsManager::Log(event, AnalyticsParamNames::StageId, static_cast<std::int64_t>(StageController::CurrentPlayingStageId),
                        AnalyticsParamNames::WaveNum, static_cast<std::int64_t>(s.waveCount),
                        AnalyticsParamNames::PlaySeconds, PlaySeconds(s._stageStartRealtime));
}
}  // namespace

void StageController::SetGameWin() {
  StageController* self = sc.get();
  if (!self) return;
  self->_rewardDoubled = false;
  self->isWin = true;
  LogStageEnd(AnalyticsEventNames::StageClear, *self);
  AnalyticsManager::IncrementUserStat("stages_cleared", 1);
  AnalyticsManager::WriteUserProfile(AnalyticsMap{{"highest_stage", CurrentPlayingStageId}});
  AnalyticsManager::HintNextCurrencySource("stage_reward");
  SaveDataObject::SetStageNext();
  SaveDataObject::AddDailyQuestCount(kClearStagesQuest, 1);
  SetGameOver();
}

void StageController::SetGameLoss() {
  StageController* self = sc.get();
  if (!self) return;
  self->isWin = false;
  self->_rewardDoubled = false;
  LogStageEnd(AnalyticsEventNames::StageFail, *self);
  AnalyticsManager::IncrementUserStat("stages_failed", 1);
  SetGameOver();
}

void StageController::ShowStageEnd(bool won, bool heroUnhurt) {
  SlowTimeFin();
  ShowGameOverScreen();
  if (won && heroUnhurt) SaveDataObject::AddDailyQuestCount(kClearNoDamageQuest, 1);
}

void StageController::SlowTimeFin() {
  if (sc) sc->StartRoutine(sc->SlowTimeFinal());
}

// The last blow in near-freeze for 0.8 s of real time, then back to full speed in real time.
Routine StageController::SlowTimeFinal() {
  float s = 0.03f;
  Time::SetTimeScale(0.03f);
  co_await platform::WaitSeconds(0.8f * Time::timeScale());
  while (s < 1) {
    s += 3 * Time::unscaledDeltaTime();
    Time::SetTimeScale(s);
    co_await platform::NextFrame{};
  }
  Time::SetTimeScale(1);
}

void StageController::ShowGameOverScreen() {
  StageController* self = sc.get();
  if (!self) return;
  self->StopDoubleRewardVisibilityPoll();
  if (self->startEndAnim) self->startEndAnim->SetTrigger(self->isWin ? "clear" : "fail");
}

void StageController::StopDoubleRewardVisibilityPoll() { StopRoutine(_doubleRewardVisibilityPollRoutine); }
