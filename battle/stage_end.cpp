// The stage end: win and loss with their reports, the reward and its doubling after a rewarded
// ad, the reward screen, the slow motions and the warning cues.
#include <algorithm>
#include <string>

#include "ads/adcove_ads_manager.h"
#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_wave_show.h"
#include "battle/stage_controller.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/stage_reward_data.h"
#include "platform/core/log.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

using platform::Routine;
using platform::Time;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsMap;
using Velmora::Analytics::AnalyticsParamNames;

namespace {
// A loss pays this flat amount whatever the stage; the reward table and the boss bonus are used
// for wins only.
constexpr std::int32_t kLossGold = 10;
constexpr float kPollWaitSeconds = 0.35f;
constexpr int kPollMaxWaits = 100;

// Whole seconds since the start, with the fraction dropped: 93.8 gives 93. The start is kept as a
// float, which can round up past the clock's own value, so a negative difference counts as 0.
std::int64_t PlaySeconds(float startRealtime) {
  double played = Time::realtimeSinceStartup() - static_cast<double>(startRealtime);
  return static_cast<std::int64_t>(std::max(0.0, played));
}

// Wins and losses share this, so both events carry the same parameters. CurrentPlayingStageId is
// set in GetReady and still names the stage just played.
void LogStageEnd(const char* event, const StageController& s) {
  AnalyticsManager::Log(event, AnalyticsParamNames::StageId, static_cast<std::int64_t>(StageController::CurrentPlayingStageId),
                        AnalyticsParamNames::WaveNum, static_cast<std::int64_t>(s.waveCount),
                        AnalyticsParamNames::PlaySeconds, PlaySeconds(s._stageStartRealtime));
}

// Percent of the gold reward added for the stage's bosses: bits 0 to 3 give 10, 20, 30, 50.
std::int32_t BossBonusPercent(std::int32_t mask) {
  // The percentages add up: mask 5 (bits 0 and 2) gives 10 + 30 = 40, and mask 15 gives 110, more
  // than the base reward itself. Bits above 3 are ignored.
  constexpr std::int32_t kPercent[] = {10, 20, 30, 50};
  std::int32_t p = 0;
  for (int bit = 0; bit < 4; ++bit)
    if (mask & (1 << bit)) p += kPercent[bit];
  return p;
}

// Null when the animator, its "Reward" child or the named label is absent. Callers then skip the
// text, while the payment itself goes on.
platform::Text* RewardText(const StageController& s, const char* name) {
  if (!s.startEndAnim) return nullptr;
  platform::Object* reward = s.startEndAnim->object()->Find("Reward");
  platform::Object* label = reward ? reward->Find(name) : nullptr;
  return label ? label->GetComponent<platform::Text>() : nullptr;
}

AdcoveAdsManager* Ads() { return AdcoveAdsManager::Instance.get(); }
}  // namespace

// The strings are the names the table knows, separate from the C++ names: "PauseButtonPushed"
// leads to PauseButtonPushedByButton.
void StageController::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("StartGame", &StageController::StartGame)
      .Method("PauseButtonPushed", &StageController::PauseButtonPushedByButton)
      .Method("GetToNextStage", &StageController::GetToNextStage)
      .Method("ResetStage", &StageController::ResetStage)
      .Method("GetToTitle", &StageController::GetToTitle)
      .Method("ShowMenu", &StageController::ShowMenu)
      .Method("DisableMenu", &StageController::DisableMenu)
      .Method("ResetUI", &StageController::ResetUI)
      .Method("OnDoubleRewardButtonPushed", &StageController::OnDoubleRewardButtonPushed)
      .Method("SlowTime", &StageController::SlowTime)
      .Method("DelayedSlowTime", &StageController::DelayedSlowTime);
}

// ---------------------------------------------------------------- win and loss

void StageController::BeginStageEnd(bool won) {
  // A new serial makes the ad callbacks of every earlier stage end stale; see
  // OnDoubleRewardButtonPushed.
  ++stageEndSerial_;
  stageEndShown_ = false;
  _rewardDoubled = false;
  isWin = won;
}

// Used when a reset begins and again in GetReady. With the flag down, an ad reward that arrives
// late pays nothing.
void StageController::CloseStageEnd() {
  stageEndShown_ = false;
  StopDoubleRewardVisibilityPoll();
}

// Settles the win and pays for it, but shows nothing: the reward screen comes from ShowStageEnd,
// which relies on the reward and the GameOver state being in place.
void StageController::SetGameWin() {
  StageController* self = sc.get();
  if (!self) return;
  if (self->gameState == GameState::GameOver) {
    platform::Log::Warning("[StageController] the stage has already ended; the win is not counted twice");
    return;
  }
  self->BeginStageEnd(true);
  if (EnemyController* foe = self->enemy.get(); foe && foe->enemyWaveShow) foe->enemyWaveShow->SetEndWave();
  LogStageEnd(AnalyticsEventNames::StageClear, *self);
  AnalyticsManager::IncrementUserStat("stages_cleared", 1);
  AnalyticsManager::WriteUserProfile(AnalyticsMap{{"highest_stage", CurrentPlayingStageId}});
  // Comes before SetReward because the keys and gold added there are the gains it describes.
  // ApplyDoubledStageReward keeps the same order.
  AnalyticsManager::HintNextCurrencySource("stage_reward");
  // SetReward looks up its stage through the save data, so it must run before SetStageNext touches
  // the saved progress.
  self->SetReward(2);
  SaveDataObject::SetStageNext();
  SaveDataObject::AddDailyQuestCount(DailyQuestId::ClearStages, 1);
  // Asked for now so that the ad has time to load before the reward screen offers the doubling.
  self->PreloadRewardedAdForDoubleReward();
  SetGameOver();
}

void StageController::SetGameLoss() {
  StageController* self = sc.get();
  if (!self) return;
  if (self->gameState == GameState::GameOver) {
    platform::Log::Warning("[StageController] the stage has already ended; the loss is not counted");
    return;
  }
  // With isWin false, the doubling is refused everywhere it is checked, so a loss needs no ad
  // preload.
  self->BeginStageEnd(false);
  LogStageEnd(AnalyticsEventNames::StageFail, *self);
  AnalyticsManager::IncrementUserStat("stages_failed", 1);
  self->SetReward(0);
  SetGameOver();
}

// Only the sign of i matters: 0 or less is a loss, and any positive value is a win paid from the
// table.
void StageController::SetReward(std::int32_t i) {
  if (i <= 0) {
    rewardGold = kLossGold;
    SaveDataObject::AddGold(kLossGold);
    return;
  }
  const std::int32_t stage = SaveDataObject::GetStageToPlay();
  const EnemyController* foe = enemy.get();
  const std::int32_t g = std::max(0, StageRewardData::GetStageRewardGold(stage));
  const std::int32_t p = foe ? BossBonusPercent(foe->BossGradeMaskThisStage) : 0;
  const float bonus = static_cast<float>(p) / 100.0f * static_cast<float>(g);
  // The bonus loses its fraction: 125 gold with only mask bit 0 set gives 12.5, so 12 is added and
  // 137 is paid.
  rewardGold = Saturating::Add(g, Saturating::Floor(bonus));
  // A stage before the table's first band rolls -1 keys: it pays none rather than taking one.
  const std::int32_t keys = std::max(0, StageRewardData::GetStageRewardKey(stage));
  rewardKey = Saturating::Add(keys, StageRewardData::GetBossBonusKey01(stage, foe ? foe->MaxStrongNumThisStage : 0));
  // Both totals stay in their fields after the payment: the reward screen prints them, and the
  // doubling pays the same amounts once more.
  SaveDataObject::AddKey01(rewardKey);
  SaveDataObject::AddGold(rewardGold);
}

void StageController::PreloadRewardedAdForDoubleReward() {
  AdcoveAdsManager* ads = Ads();
  if (!ads) return;
  ads->CreateRewardedAdIfNeeded();
  if (!ads->IsRewardedReady()) ads->LoadRewarded();
}

// The hit (or hand-over) that ended the stage shows its end: the final slow motion, the reward
// screen and, for a win with the hero unhurt, quest 14007.
void StageController::ShowStageEnd(bool won, bool heroUnhurt) {
  SlowTimeFin();
  ShowGameOverScreen();
  if (won && heroUnhurt) SaveDataObject::AddDailyQuestCount(DailyQuestId::ClearNoDamage, 1);
}

// ---------------------------------------------------------------- the reward screen

void StageController::ShowGameOverScreen() {
  StageController* self = sc.get();
  if (!self || self->gameState != GameState::GameOver) return;
  // Must be set before the visibility update below, which offers the button only while this flag
  // is up.
  self->stageEndShown_ = true;
  if (platform::Text* gold = RewardText(*self, "GoldCnt")) gold->SetText(std::to_string(self->rewardGold));
  if (self->isWin) {
    if (platform::Text* keys = RewardText(*self, "KeyCnt")) keys->SetText("X" + std::to_string(self->rewardKey));
    if (self->startEndAnim) self->startEndAnim->SetTrigger("clear");
    self->UpdateDoubleRewardButtonVisibility();
    // Stops a poll still running before its handle is overwritten; otherwise two polls could drive
    // the same button.
    self->StopDoubleRewardVisibilityPoll();
    self->_doubleRewardVisibilityPollRoutine = self->StartRoutine(self->PollDoubleRewardButtonVisibilityRoutine());
  } else {
    self->StopDoubleRewardVisibilityPoll();
    if (self->startEndAnim) self->startEndAnim->SetTrigger("fail");
    if (self->doubleRewardButton) self->doubleRewardButton->SetActive(false);
  }
}

void StageController::StopDoubleRewardVisibilityPoll() { StopRoutine(_doubleRewardVisibilityPollRoutine); }

void StageController::UpdateDoubleRewardButtonVisibility() {
  platform::Object* button = doubleRewardButton.get();
  if (!button) return;
  AdcoveAdsManager* ads = Ads();
  // The test for ads comes into this flag so that the readiness call below is skipped when there
  // is no manager.
  const bool offered = isWin && !_rewardDoubled && stageEndShown_ && ads;
  button->SetActive(offered && ads->IsRewardedReady());
}

// Real time, so the slowed last blow does not stretch it; at most 100 waits (35 s).
Routine StageController::PollDoubleRewardButtonVisibilityRoutine() {
  const platform::WaitRealSeconds wait(kPollWaitSeconds);
  int waits = 0;
  while (true) {
    if (!isWin || _rewardDoubled || !doubleRewardButton) break;
    UpdateDoubleRewardButtonVisibility();
    AdcoveAdsManager* ads = Ads();
    const bool ready = doubleRewardButton->activeSelf() && ads && ads->IsRewardedReady();
    // The button is refreshed before the limit is tested, so 100 waits allow up to 101 checks.
    // Once the poll ends, a press tests readiness again for itself.
    if (ready || waits >= kPollMaxWaits) break;
    co_await wait;
    ++waits;
  }
}

void StageController::OnDoubleRewardButtonPushed() {
  if (!isWin || _rewardDoubled || !stageEndShown_) return;
  AdcoveAdsManager* ads = Ads();
  if (!ads || !ads->IsRewardedReady()) {
    // The ad is no longer ready, so this refresh hides the button.
    UpdateDoubleRewardButtonVisibility();
    return;
  }
  // Hidden before the ad is requested, so a second press cannot ask for another one meanwhile.
  if (doubleRewardButton) doubleRewardButton->SetActive(false);
  // The callbacks may come back after this screen closed, or during the next stage: each acts
  // only on the stage end it was asked for, and only while its screen is up.
  platform::Handle<StageController> self(this);
  const std::uint32_t serial = stageEndSerial_;
  // For example, a press during stage end 4 captures 4; once another stage has ended the serial is
  // 5 and the old callbacks do nothing. The handle covers a controller that has been destroyed.
  auto current = [self, serial] { return self && self->stageEndSerial_ == serial && self->stageEndShown_; };
  ads->TryShowRewarded(
      [self, current] {
        if (current()) self->ApplyDoubledStageReward();
      },
      [self, current] {
        // Pays nothing; the button returns only if a rewarded ad is ready.
        if (current()) self->UpdateDoubleRewardButtonVisibility();
      });
}

void StageController::ApplyDoubledStageReward() {
  if (_rewardDoubled || !isWin || !stageEndShown_) return;
  // Raised before paying, so a repeated reward callback stops at the check above.
  _rewardDoubled = true;
  AnalyticsManager::HintNextCurrencySource("stage_reward_doubled");
  // Adds the single amount again rather than twice: 137 was paid at the win, 137 is added here,
  // and the label shows 274. rewardGold itself stays 137.
  if (rewardGold > 0) SaveDataObject::AddGold(rewardGold);
  if (rewardKey > 0) SaveDataObject::AddKey01(rewardKey);
  if (platform::Text* gold = RewardText(*this, "GoldCnt")) gold->SetText(std::to_string(Saturating::Mul(2, rewardGold)));
  if (platform::Text* keys = RewardText(*this, "KeyCnt")) keys->SetText("X" + std::to_string(Saturating::Mul(2, rewardKey)));
  if (doubleRewardButton) doubleRewardButton->SetActive(false);
}

// ---------------------------------------------------------------- slow motion

platform::RoutineHandle StageController::TrackSlowMotion(Routine routine) {
  // Drops the handles of finished routines so the list does not grow over a long stage.
  std::erase_if(slowMotions_, [](const platform::RoutineHandle& h) { return !h; });
  platform::RoutineHandle handle = StartRoutine(std::move(routine));
  if (handle) slowMotions_.push_back(handle);
  return handle;
}

void StageController::EndSlowMotions() {
  for (auto& h : slowMotions_) StopRoutine(h);
  slowMotions_.clear();
  // A stopped routine never reaches its own return to full speed, so that is done here. During a
  // pause the time scale must stay 0, so the 1 is stored for the resume to restore.
  if (gameState == GameState::Pause) tmpTimeScale = 1;
  else Time::SetTimeScale(1);
}

void StageController::SlowTimeFin() {
  if (sc) sc->TrackSlowMotion(sc->SlowTimeFinal());
}

void StageController::SlowTime(float sec) { TrackSlowMotion(SlowTimeForSec(sec)); }

void StageController::DelayedSlowTime(float sec) { TrackSlowMotion(DelayedSlowTimeForSec(sec)); }

// The last blow in near-freeze for 0.8 s of real time, then back to full speed in real time.
Routine StageController::SlowTimeFinal() {
  float s = 0.03f;
  Time::SetTimeScale(0.03f);
  // WaitSeconds counts scaled time: 0.8 * 0.03 = 0.024 game seconds, which last 0.8 real seconds
  // at this speed. The scale must therefore be set first.
  co_await platform::WaitSeconds(0.8f * Time::timeScale());
  while (s < 1) {
    // Unscaled time keeps the ramp from being slowed by the scale it is raising. At 3 per second,
    // going from 0.03 to 1 takes about 0.32 s.
    s += 3 * Time::unscaledDeltaTime();
    Time::SetTimeScale(s);
    co_await platform::NextFrame{};
  }
  // The last step of the ramp can pass 1, so the exact value is set here.
  Time::SetTimeScale(1);
}

Routine StageController::SlowTimeForSec(float sec) {
  Time::SetTimeScale(0.04f);
  // Multiplying by the scale makes sec real time: 0.5 becomes 0.02 game seconds, which last 0.5 s
  // at 0.04 speed.
  co_await platform::WaitSeconds(sec * 0.04f);
  Time::SetTimeScale(1);
}

Routine StageController::DelayedSlowTimeForSec(float sec) {
  // This 0.3 is a delay in game time before the effect; the 0.3 below is the speed during it.
  co_await platform::WaitSeconds(0.3f);
  Time::SetTimeScale(0.3f);
  co_await platform::WaitSeconds(sec * 0.3f);
  Time::SetTimeScale(1);
}

// ---------------------------------------------------------------- warnings

void StageController::ShowNotEnoughGem() {
  if (!sc) return;
  if (sc->resourceAnim) sc->resourceAnim->SetTrigger("noGem");
  if (sc->warningAnim) sc->warningAnim->SetTrigger("noGem");
}

void StageController::ShowNotEnoughGold() {
  if (!sc) return;
  if (sc->resourceAnim) sc->resourceAnim->SetTrigger("noGold");
  if (sc->warningAnim) sc->warningAnim->SetTrigger("noGold");
}

// Unlike the gem and gold cues, this one leaves the resource animator alone and triggers only the
// warning.
void StageController::ShowNotEnoughKey01() {
  if (!sc) return;
  if (sc->warningAnim) sc->warningAnim->SetTrigger("noKey01");
  platform::Log::Info("ShowNotEnoughKey01");
}

void StageController::ShowFailedPurchase() {
  if (sc && sc->warningAnim) sc->warningAnim->SetTrigger("failedPurchase");
}
