#include "screens/daily_reward_manager.h"

#include <algorithm>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "core/save_data_object.h"
#include "fx/resource_fly_effect.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(DailyRewardManager)

using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsParamNames;
using Velmora::Analytics::AnalyticsSources;

namespace {

constexpr float kPollSeconds = 0.5f;

// Steps taken today; none without a save.
std::int32_t ClaimedToday() {
  // Zero can mean no save as well as nothing claimed yet, so code that must tell them apart tests
  // SaveDataObject::data itself.
  if (!SaveDataObject::data) return 0;
  const SaveDataObject::DailyReward* r = SaveDataObject::GetDailyReward();
  return r ? r->claimedCount : 0;
}

}  // namespace

void DailyRewardManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("adcoveAdsManager", adcoveAdsManager);
  v.Field("dailyRewardPanel", dailyRewardPanel);
  v.Field("dailyRewardGroup", dailyRewardGroup);
  v.Field("progressBar", progressBar);
  v.Field("progressPoints", progressPoints);
  v.Field("openDailyRewardButton", openDailyRewardButton);
}

void DailyRewardManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("ShowDailyReward", &DailyRewardManager::ShowDailyReward)
      .Method("HideDailyReward", &DailyRewardManager::HideDailyReward)
      .Method("OnClaimClicked", &DailyRewardManager::OnClaimClicked);
}

// --- life cycle

void DailyRewardManager::OnStart() {
  FillAdService();
  if (progressBar) _progressBarInitialScale = progressBar->transform().localScale();
  for (std::size_t i = 0; i < dailyRewardGroup.size(); ++i) {
    DailyRewardSlotView* view = SlotView(i);
    if (!view) continue;
    view->Resolve();
    if (platform::Button* b = view->buttonClaim.get()) {
      b->RemoveAllListeners();
      // Copied per slot so that each listener keeps its own step number.
      const auto step = static_cast<std::int32_t>(i);
      b->AddListener(platform::Delegate<>::Guarded(this, [this, step] { OnClaimClicked(step); }));
    }
  }
  RefreshClaimButtons();
  // Hidden last, once the slots are wired and drawn. A poll already started by OnEnable ends at
  // its next pass, when it finds the panel hidden.
  if (auto* panel = dailyRewardPanel.get()) panel->SetActive(false);
}

void DailyRewardManager::OnEnable() {
  FillAdService();
  // Ads are fetched here only if the panel is already visible; the badge sits on the open button,
  // so it is refreshed either way.
  if (PanelShown()) {
    Preload();
    RefreshClaimButtons();
    StartPollIfNeeded();
  }
  RefreshBadge();
}

void DailyRewardManager::OnDisable() { StopPoll(); }

void DailyRewardManager::FillAdService() {
  // An assigned service is kept. The lookup runs in both OnEnable and OnStart, giving an instance
  // that appears between them a second chance.
  if (!adcoveAdsManager) adcoveAdsManager = AdcoveAdsManager::Instance;
}

void DailyRewardManager::Preload() {
  if (AdcoveAdsManager* ads = adcoveAdsManager.get()) {
    ads->CreateRewardedAdIfNeeded();
    ads->LoadRewarded();
  }
}

bool DailyRewardManager::PanelShown() const {
  const platform::Object* panel = dailyRewardPanel.get();
  // A panel under an inactive parent counts as hidden too, even if it is itself active.
  return panel && panel->activeInHierarchy();
}

// Gives nullptr for an index out of range or an empty slot. A slot without a view gets one on
// first use, and later calls find that same view.
DailyRewardSlotView* DailyRewardManager::SlotView(std::size_t i) {
  platform::Object* slot = i < dailyRewardGroup.size() ? dailyRewardGroup[i].get() : nullptr;
  if (!slot) return nullptr;
  DailyRewardSlotView* view = slot->GetComponent<DailyRewardSlotView>();
  return view ? view : slot->AddComponent<DailyRewardSlotView>();
}

// --- open and close

void DailyRewardManager::ShowDailyReward() {
  // The panel must be active before StartPollIfNeeded, which starts nothing while it is hidden.
  if (auto* panel = dailyRewardPanel.get()) panel->SetActive(true);
  Preload();
  RefreshClaimButtons();
  StartPollIfNeeded();
}

void DailyRewardManager::HideDailyReward() {
  StopPoll();
  if (auto* panel = dailyRewardPanel.get()) panel->SetActive(false);
}

// --- what the panel shows

void DailyRewardManager::RefreshClaimButtons() {
  const std::int32_t c = ClaimedToday();
  AdcoveAdsManager* ads = adcoveAdsManager.get();
  for (std::size_t i = 0; i < dailyRewardGroup.size(); ++i) {
    DailyRewardSlotView* view = SlotView(i);
    if (!view) continue;
    const auto step = static_cast<std::int32_t>(i);
    // Claimed steps are always the first c slots: with c = 2, slots 0 and 1 show as claimed, slot
    // 2 is next and later ones stay closed.
    if (step < c) {
      view->ShowClaimed();
      continue;
    }
    const bool claimable = c < kSteps && step == c;
    // A step that needs no ad is ready even without an ad service.
    const bool adReady = !NeedsAd(step) || (ads && ads->IsRewardedReady());
    // The two flags differ only when the next step is still waiting for its ad.
    view->ShowOpen(claimable && adReady, claimable);
  }
  RefreshProgressUI();
  RefreshBadge();
}

void DailyRewardManager::RefreshProgressUI() {
  const std::int32_t c = ClaimedToday();
  // Without progress points the bar is measured against the number of steps instead.
  const auto n = progressPoints.empty() ? kSteps : static_cast<std::int32_t>(progressPoints.size());
  const std::int32_t k = std::clamp(c, 0, n);
  for (std::size_t j = 0; j < progressPoints.size(); ++j) {
    if (platform::Image* point = progressPoints[j].get()) point->SetEnabled(static_cast<std::int32_t>(j) < k);
  }
  // The bar spans the gaps between points, so the first claim leaves it empty: with n = 5, one
  // claim gives 0, three give 2 / 4 = 0.5 and five give 1. Requiring n >= 2 also avoids dividing
  // by zero.
  float value = k >= 2 && n >= 2 ? static_cast<float>(k - 1) / static_cast<float>(n - 1) : 0.0f;
  value = std::clamp(value, 0.0f, 1.0f);
  platform::RectTransform* bar = progressBar.get();
  if (!bar) return;
  platform::Image* fill = bar->object()->GetComponent<platform::Image>();
  if (fill && fill->type() == platform::Image::Type::Filled) {
    fill->SetFillAmount(value);
  } else {
    // Scaling starts from the remembered size, not the current one, so repeated refreshes do not
    // shrink the bar further.
    const platform::Vec3 s = _progressBarInitialScale;
    bar->transform().SetLocalScale({s.x, value * s.y, s.z});
  }
}

void DailyRewardManager::RefreshBadge() {
  platform::Button* open = openDailyRewardButton.get();
  platform::Object* badge = open ? open->object()->Find("ImageBadge") : nullptr;
  if (!badge) return;
  // Ad readiness plays no part: the badge stays lit until every step is claimed, and also while
  // there is no save.
  const bool on = !SaveDataObject::data || ClaimedToday() < kSteps;
  if (auto* img = badge->GetComponent<platform::Image>()) img->SetEnabled(on);
  badge->SetActive(on);
}

// --- claims

void DailyRewardManager::OnClaimClicked(std::int32_t step) {
  if (!SaveDataObject::data) return;
  DailyRewardSlotView* view = step >= 0 ? SlotView(static_cast<std::size_t>(step)) : nullptr;
  platform::RectTransform* source = view ? view->ClaimRect() : nullptr;
  if (!NeedsAd(step)) {
    FinishDailyRewardClaim(step, source);
    return;
  }
  AdcoveAdsManager* ads = adcoveAdsManager.get();
  if (!ads) {
    platform::Log::Warning("[DailyRewardManager] AdcoveAdsManager가 연결되지 않았습니다.");
    return;
  }
  if (!ads->IsRewardedReady()) {
    platform::Log::Info("[DailyRewardManager] 리워드 광고가 아직 준비되지 않았습니다.");
    return;
  }
  // The reward may land long after the click, even after a scene load took the panel away:
  // the step is still claimed then, only the panel is left alone.
  platform::Handle<DailyRewardManager> self(this);
  platform::Handle<platform::RectTransform> from(source);
  ads->TryShowRewarded(
      [self, from, step] {
        SaveDataObject::AddDailyQuestCount(DailyQuestId::ShowAds, 1);
        if (DailyRewardManager* panel = self.get()) panel->FinishDailyRewardClaim(step, from.get());
        else ClaimStep(step);
      },
      [] { platform::Log::Info("[DailyRewardManager] 리워드 미지급(광고 미완료·닫기·표시 실패 등) — 보상 수령 없음."); });
}

bool DailyRewardManager::ClaimStep(std::int32_t step) {
  // The hint applies to the next currency change, so it must come before the claim that causes
  // one.
  AnalyticsManager::HintNextCurrencySource(AnalyticsSources::DailyReward);
  // The save has the final say on order and repeats; a refusal logs nothing and makes the caller
  // skip the flight.
  if (!SaveDataObject::TryClaimDailyRewardStep(step)) return false;
  AnalyticsManager::Log(AnalyticsEventNames::DailyRewardClaimed, AnalyticsParamNames::DayIndex, static_cast<std::int64_t>(step));
  AnalyticsManager::IncrementUserStat("daily_rewards_claimed", 1);
  return true;
}

void DailyRewardManager::FinishDailyRewardClaim(std::int32_t step, platform::RectTransform* source) {
  if (!ClaimStep(step)) return;
  const auto i = static_cast<std::size_t>(step);
  const std::int32_t icons = kFlyIcons[i];
  switch (SaveDataObject::DailyReward::StepRewards[i].currency) {
    case CurrencyType::Gold: ResourceFlyEffect::PlayGold(source, icons); break;
    case CurrencyType::Gem: ResourceFlyEffect::PlayGem(source, icons); break;
    case CurrencyType::Key01: ResourceFlyEffect::PlayKey(source, icons); break;
  }
  RefreshClaimButtons();
  Preload();
  StartPollIfNeeded();
}

// --- the readiness poll

void DailyRewardManager::StartPollIfNeeded() {
  // Stopping first keeps at most one poll running, however often this is called.
  StopPoll();
  AdcoveAdsManager* ads = adcoveAdsManager.get();
  const std::int32_t c = ClaimedToday();
  // The c > 4 test comes before NeedsAd(c), which is thus asked only about steps 0 to 4. An ad
  // that is already ready needs no poll.
  if (!ads || !PanelShown() || !SaveDataObject::data || c > 4 || !NeedsAd(c) || ads->IsRewardedReady()) return;
  _rewardedReadyPoll = StartRoutine(RewardedReadyPoll());
}

void DailyRewardManager::StopPoll() { StopRoutine(_rewardedReadyPoll); }

platform::Routine DailyRewardManager::RewardedReadyPoll() {
  for (;;) {
    // Read again on each pass, because a claim or a new day can change the next step while the
    // routine waits.
    const std::int32_t c = ClaimedToday();
    if (!PanelShown() || !SaveDataObject::data || c > 4 || !NeedsAd(c)) break;
    // Refreshing before the readiness test lets the pass that finds the ad ready light the button
    // before the loop ends.
    RefreshClaimButtons();
    AdcoveAdsManager* ads = adcoveAdsManager.get();
    if (ads && ads->IsRewardedReady()) break;
    co_await platform::WaitRealSeconds(kPollSeconds);
  }
  // Drops the handle of the finished routine, so a later StopPoll has nothing stale to stop.
  _rewardedReadyPoll = {};
}
