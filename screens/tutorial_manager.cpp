#include "screens/tutorial_manager.h"

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/stage_controller.h"
#include "board/board_gates.h"
#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "screens/daily_reward_manager.h"
#include "screens/gacha_char_ui_manager.h"
#include "screens/menu_bar_controller.h"
#include "screens/play_ui_manager.h"

PLATFORM_REGISTER_COMPONENT(TutorialManager)

using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsMap;
using Velmora::Analytics::AnalyticsParamNames;

namespace {
constexpr std::int32_t kShowOnlyStage = 3;  // a longer lock, then free play
constexpr float kLockSeconds = 4.0f;
constexpr float kShowOnlySeconds = 7.0f;
constexpr float kHintSeconds = 4.0f;
constexpr float kCanvasWidth = 1080.0f;

// The set-up screen's steps.
constexpr std::int32_t kRewardStep = 5;
constexpr std::int32_t kGachaStep = 6;
constexpr std::int32_t kDailyRewardStep = 8;
constexpr std::int32_t kShopStep = 11;
constexpr std::int32_t kStarterKeys = 5;
constexpr std::int32_t kStarterGold = 100;
}  // namespace

platform::Handle<TutorialManager> TutorialManager::tutor;
bool TutorialManager::isBlockInput = false;

void TutorialManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("tutorialCircles", tutorialCircles);
  v.Field("stageBottom", stageBottom);
  v.Field("tutAnim", tutAnim);
  v.Field("tutUIAnim", tutUIAnim);
  v.Field("tutBotPos", tutBotPos);
  v.Field("cam2D", cam2D);
  v.Field("playUI", playUI);
  v.Field("gachaUI", gachaUI);
  v.Field("menuUI", menuUI);
  v.Field("dailyRewardManager", dailyRewardManager);
}

void TutorialManager::OnCreate() {
  // A director that fails the claim leaves the lock alone, as it may belong to a lesson of the one
  // already held in tutor.
  if (!platform::ClaimKeptInstance(tutor, this)) return;
  // A lock left by the scene before (loaded away mid-lesson) must not hold this one's board.
  isBlockInput = false;
}

void TutorialManager::OnStart() { SetOffsetPos(); }

void TutorialManager::OnDestroy() {
  // The same care on the way out: a spare director being destroyed must not unlock the board under
  // the live one's lesson.
  if (tutor.get() != this) return;
  platform::ReleaseKeptInstance(tutor, this);
  // Its routine dies with it and can no longer open the board.
  isBlockInput = false;
}

void TutorialManager::SetOffsetPos() {
  platform::RectTransform* marker = tutBotPos.get();
  if (!marker) return;  // a scene without the overlay (the board's own test scene)
  platform::Camera* cam = cam2D.get();
  if (!cam || !stageBottom) {
    platform::Log::Warning("[TutorialManager] the overlay cannot be placed: the board's camera or bottom point is not set");
    return;
  }
  const std::int32_t width = cam->pixelWidth();
  // The width is the divisor below, so a camera without pixels leaves the marker where it is.
  if (width <= 0) return;
  platform::Vec3 screen = cam->WorldToScreenPoint(stageBottom->transform().position());
  // One factor serves both axes, because the canvas is scaled by its width. With a camera 540
  // pixels wide k is 2, and the screen point (270, 100) becomes (540, 200).
  const float k = kCanvasWidth / static_cast<float>(width);
  marker->SetAnchoredPosition({screen.x * k, screen.y * k});
}

void TutorialManager::ActivateTutorial(std::int32_t stage, GameState state) {
  // Lessons belong to stages 1 to 5 alone: a damaged save's stage below 1 has none to finish.
  if (BoardGates::IsLessonStage(stage) && state == GameState::PlayerInput) {
    StartRoutine(TutorialIngame());
    return;
  }
  if (state != GameState::Before) return;
  const bool done5 = SaveDataObject::IsFinishedTutorial(kRewardStep);
  if (stage == kGachaStep && !done5) ShowStep("tutReward");
  else if (stage == kGachaStep && !SaveDataObject::IsFinishedTutorial(kGachaStep)) ShowStep("gacha");
  else if (stage == kDailyRewardStep && !SaveDataObject::IsFinishedTutorial(kDailyRewardStep)) ShowStep("dailyReward");
  else if (stage == kShopStep && !SaveDataObject::IsFinishedTutorial(kShopStep)) ShowStep("shop");
}

// Closes the start gate before the overlay appears; TriggerSteps alone moves the overlay and
// leaves the gate as it is.
void TutorialManager::ShowStep(const char* trigger) {
  tutEnd = false;
  TriggerSteps(trigger);
}

void TutorialManager::TriggerSteps(const char* trigger) {
  if (auto* anim = tutUIAnim.get()) anim->SetTrigger(trigger);
}

// Sets its flag directly instead of through SetEndTutorial, so tutEnd stays false and the start
// button stays held until the draw step, shown next, is finished.
void TutorialManager::GetTutorialReward() {
  // Granted once: a second press (a page shown again before its flag was read) only moves on.
  if (!SaveDataObject::IsFinishedTutorial(kRewardStep)) {
    SaveDataObject::SetFinishTutorial(kRewardStep);
    AnalyticsManager::Log(AnalyticsEventNames::TutorialComplete, AnalyticsParamNames::StepId,
                          static_cast<std::int64_t>(kRewardStep));
    AnalyticsManager::HintNextCurrencySource("quest");
    // Both queue a save, which carries the flag with the keys.
    SaveDataObject::AddKey01(kStarterKeys);
    SaveDataObject::AddGold(kStarterGold);
    if (PlayUIManager* play = playUI.get()) play->RefreshCharButton();
  }
  TriggerSteps("gacha");
}

void TutorialManager::GachaCharacters10() {
  if (SaveDataObject::IsFinishedTutorial(kGachaStep)) return;
  // Ten draws for whatever keys there are, up to 10: the stage must not wait for ever on keys
  // the player spent elsewhere, and the balance never goes below 0.
  const std::int32_t keys = SaveDataObject::GetKey01();
  if (keys > 0) SaveDataObject::AddKey01(-std::min(keys, PlayUIManager::GachaKeyCost));
  if (GachaCharUIManager* gacha = gachaUI.get()) gacha->CharGachaButtonPush01(PlayUIManager::GachaDraws);
  SetEndTutorial(kGachaStep);
}

void TutorialManager::ShowDailyReward() {
  if (SaveDataObject::IsFinishedTutorial(kDailyRewardStep)) return;
  if (DailyRewardManager* rewards = dailyRewardManager.get()) rewards->ShowDailyReward();
  SetEndTutorial(kDailyRewardStep);
}

void TutorialManager::ButtonShopPushed() {
  if (SaveDataObject::IsFinishedTutorial(kShopStep)) return;
  // Tab 0 is the shop, the first panel of the tab bar.
  if (MenuBarController* bar = menuUI.get()) bar->PushMenuButton(0);
  SetEndTutorial(kShopStep);
}

void TutorialManager::SetUIAnimNext() { TriggerSteps("next"); }
void TutorialManager::SetUIAnimIdle() { TriggerSteps("idle"); }

void TutorialManager::SetEndTutorial(std::int32_t n) {
  if (SaveDataObject::IsFinishedTutorial(n)) return;
  SaveDataObject::SetFinishTutorial(n);
  // Written soon, so a finished step is not shown again after a restart.
  SaveDataObject::QueueSave(SaveDataObject::DefaultQueuedSaveDelaySeconds);
  SetUIAnimIdle();
  platform::Log::Info("SetEnd{}Tutorial() :  true", n);
  SetTutEnd();
  AnalyticsManager::Log(AnalyticsEventNames::TutorialComplete, AnalyticsParamNames::StepId, static_cast<std::int64_t>(n));
  // Step 6, for example, is written as "tutorial_6_done".
  AnalyticsManager::WriteUserProfile(AnalyticsMap{{"tutorial_" + std::to_string(n) + "_done", true}});
}

Routine TutorialManager::TutorialIngame() {
  const std::int32_t s = SaveDataObject::GetStageNow();
  // Taking a new number disowns any routine still waiting from an earlier lesson; mine() compares
  // against it after each wait.
  const std::uint64_t lesson = ++lessonSerial_;
  auto mine = [this, lesson] { return lesson == lessonSerial_; };

  tutEnd = false;
  isBlockInput = true;
  ShowHint(s);
  co_await WaitSeconds(s == kShowOnlyStage ? kShowOnlySeconds : kLockSeconds);
  // If another lesson began during the wait, the lock now belongs to that one, and opening it here
  // would cut its lock short.
  if (!mine()) co_return;
  isBlockInput = false;
  // Stage 3 asks for no particular link, so the routine itself ends the lesson after its 7
  // seconds.
  if (s == kShowOnlyStage) {
    tutEnd = true;
    co_return;
  }
  while (mine() && !tutEnd) {
    // While the finger is on a link this polls every frame instead of waiting out the 4 seconds,
    // so the hint returns on the first frame after the release.
    if (circleSelecting) {
      co_await NextFrame{};
      continue;
    }
    ShowHint(s);
    co_await WaitSeconds(kHintSeconds);
    co_await NextFrame{};
  }
}

// Without an overlay animator only the picture is missing; the lock and its timing in
// TutorialIngame go on unchanged.
void TutorialManager::ShowHint(std::int32_t stage) {
  platform::Animator* anim = tutAnim.get();
  if (!anim) return;
  anim->SetTrigger("inGame");
  anim->SetInteger("num", stage);
}

void TutorialManager::SetCircleSelecting() {
  if (!tutor) return;
  if (auto* anim = tutor->tutAnim.get()) anim->SetTrigger("idle");
  tutor->circleSelecting = true;
}

// Only lowers the flag; the loop in TutorialIngame sees it and brings the hint back if the lesson
// is still open.
void TutorialManager::SetCircleNotSelecting() {
  if (tutor) tutor->circleSelecting = false;
}

bool TutorialManager::IsTutEnd(PropColor color, std::int32_t cnt) {
  // No director: no lesson, the gate is open.
  bool result = true;
  if (tutor) {
    const std::int32_t stage = SaveDataObject::GetStageNow();
    // The whole value is compared: a link that starts on a two-colour circle never counts.
    if (static_cast<std::int32_t>(color) == StageController::GetMainColorIdx()) {
      // Stages 1 and 2 want at least 7 circles, stage 3 takes any count, and stages 4 and 5 want
      // at most 5. In stage 1 a main-colour link of 6 is refused and one of 7 passes; in stage 4 a
      // link of 6 is refused and one of 5 passes.
      const bool asked = stage <= 2 ? cnt >= 7 : stage == kShowOnlyStage ? true : cnt <= 5;
      if (asked) tutor->tutEnd = true;
    }
    // The answer is the gate, not this link alone: once tutEnd is true, later links of any colour
    // or length pass too.
    result = tutor->tutEnd;
  }
  platform::Log::Info(result ? "IsTutEnd : True" : "IsTutEnd : False");
  return result;
}

// Leaves isBlockInput and lessonSerial_ alone, so a running routine still owns the lock and opens
// it when its wait ends.
void TutorialManager::SetTutEnd() {
  tutEnd = true;
  if (auto* anim = tutAnim.get()) anim->SetTrigger("idle");
}

std::shared_ptr<platform::Template> TutorialManager::TutorialCirclesOf(std::int32_t stage) const {
  // Stage 1 maps to item 0. A stage below 1 or past the list gives no layout instead of a read
  // outside the vector.
  if (stage < 1 || stage > static_cast<std::int32_t>(tutorialCircles.size())) return nullptr;
  return tutorialCircles[static_cast<std::size_t>(stage - 1)];
}

// Statics outlive the scene objects, so both go back to their starting values here: no director
// and an open board.
void TutorialManager::ResetStatics() {
  tutor.Reset();
  isBlockInput = false;
}

PLATFORM_RESET_HOOK(TutorialManager::ResetStatics);
