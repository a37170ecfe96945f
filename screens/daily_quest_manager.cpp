// The panel's life, its quest lines and their claims. The milestones are in daily_quest_rewards.cpp.
#include "screens/daily_quest_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "core/quest_list_data.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "fx/resource_fly_effect.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

using platform::Object;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsParamNames;
using Velmora::Analytics::AnalyticsSources;

PLATFORM_REGISTER_COMPONENT(DailyQuestManager)

namespace {

// Loads the quest table on first need, so a caller can ask before each use. The result is dropped:
// while the table still counts as not loaded, the next caller tries again.
void EnsureQuestListLoaded() {
  if (!QuestListData::IsLoaded()) (void)QuestListData::InitStaticData();
}

}  // namespace

// Only designer data is listed. The line maps and the cached panel references are left out, since
// they are rebuilt at run time by RefreshQuestLines and CachePanelProgressRefs.
void DailyQuestManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("dailyQuestList", dailyQuestList);
  v.Field("dailyQuestPrefab", dailyQuestPrefab);
  v.Field("dailyQuestPanel", dailyQuestPanel);
  v.Field("dailyQuestScrollRect", dailyQuestScrollRect);
  v.Field("questRewardButtons", questRewardButtons);
  v.Field("pathButtonClaim", pathButtonClaim);
  v.Field("pathPanelProgressBar", pathPanelProgressBar);
  v.Field("pathPanelProgressText", pathPanelProgressText);
  v.Field("questPointFlyEnabled", questPointFlyEnabled);
  v.Field("questPointFlyIconsPerPoint", questPointFlyIconsPerPoint);
  v.Field("questPointFlyIconMin", questPointFlyIconMin);
  v.Field("questPointFlyIconMax", questPointFlyIconMax);
  v.Field("rewardGoldSprite", rewardGoldSprite);
  v.Field("rewardGemSprite", rewardGemSprite);
  v.Field("rewardKey01Sprite", rewardKey01Sprite);
  v.Field("questRewardFlyEnabled", questRewardFlyEnabled);
  v.Field("questRewardFlyIconMin", questRewardFlyIconMin);
  v.Field("questRewardFlyIconMax", questRewardFlyIconMax);
  v.Field("goldFlyDenom", goldFlyDenom);
  v.Field("gemFlyDenom", gemFlyDenom);
  v.Field("key01FlyMult", key01FlyMult);
  v.Field("claimedRewardAmountAlpha", claimedRewardAmountAlpha);
  v.Field("openDailyQuestButton", openDailyQuestButton);
}

void DailyQuestManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("ShowDailyQuest", &DailyQuestManager::ShowDailyQuest)
      .Method("HideDailyQuest", &DailyQuestManager::HideDailyQuest)
      .Method("OnQuestClaimClicked", &DailyQuestManager::OnQuestClaimClicked)
      .Method("PlayQuestPointFlyEffect", &DailyQuestManager::PlayQuestPointFlyEffect);
}

// ---------------------------------------------------------------- life

void DailyQuestManager::OnEnable() {
  // These three subscriptions must mirror the removals in OnDisable; one added here alone would
  // still be called while the component is disabled.
  SaveDataObject::DailyQuestCountChanged.Add(countChanged_);
  SaveDataObject::DailyQuestPointsChanged.Add(pointsChanged_);
  SaveDataObject::DailyQuestRewardChanged.Add(rewardChanged_);
  CachePanelProgressRefs();
  WireQuestRewardButtons();
  RefreshQuestRewardButtons();
  RefreshOpenDailyQuestBadge();
}

// The lines are built here. OnEnable repaints only the reward buttons and the badge, so after a
// disable and enable the lines keep their old look until a save event or ShowDailyQuest repaints
// them.
void DailyQuestManager::OnStart() {
  CachePanelProgressRefs();
  RefreshQuestLines();
  RefreshOpenDailyQuestBadge();
}

void DailyQuestManager::OnDisable() {
  SaveDataObject::DailyQuestCountChanged.Remove(countChanged_);
  SaveDataObject::DailyQuestPointsChanged.Remove(pointsChanged_);
  SaveDataObject::DailyQuestRewardChanged.Remove(rewardChanged_);
}

// Both references are dropped first, so a missing panel leaves them empty and not pointing at old
// parts; BindPanelQuestPoints then tries again. An empty text path means the panel has no progress
// text, and the bar works alone.
void DailyQuestManager::CachePanelProgressRefs() {
  _panelProgressBarImage.Reset();
  _panelProgressText.Reset();
  Object* panel = dailyQuestPanel.get();
  if (!panel) return;
  _panelProgressBarImage = panel->Find<platform::Image>(pathPanelProgressBar);
  if (!pathPanelProgressText.empty()) _panelProgressText = panel->Find<platform::Text>(pathPanelProgressText);
}

// ---------------------------------------------------------------- open and close

void DailyQuestManager::ShowDailyQuest() {
  if (Object* panel = dailyQuestPanel.get()) panel->SetActive(true);
  BindPanelQuestPoints();
  // Every line, not only its overlay: on a new day yesterday's finished quests must not keep a
  // claim button that today's record refuses.
  RefreshEveryLine(true);
  // Sorting follows the repaint and reads the same save state, so a quest that became claimable
  // while the panel was closed is already at the front when the list scrolls to its top.
  SortQuestLineSiblings();
  RefreshQuestRewardButtons();
  RefreshOpenDailyQuestBadge();
  StartRoutine(ScrollToQuestListTop());
}

void DailyQuestManager::HideDailyQuest() {
  if (Object* panel = dailyQuestPanel.get()) panel->SetActive(false);
}

platform::Routine DailyQuestManager::ScrollToQuestListTop() {
  // One frame passes before the scroll, so the panel just activated and its re-ordered lines can
  // take part in the layout. The canvas and the content are then brought up to date by force,
  // because a scroll position is relative to the content's size and would be off if that size
  // changed afterwards.
  co_await platform::NextFrame{};
  platform::ScrollView* scroll = dailyQuestScrollRect.get();
  if (!scroll) co_return;
  platform::Canvas::UpdateAll();
  if (platform::RectTransform* content = scroll->content.get()) platform::Layout::RebuildNow(*content);
  scroll->SetVerticalPosition(1);
  scroll->SetHorizontalPosition(0);
}

// ---------------------------------------------------------------- lines

void DailyQuestManager::RefreshQuestLines() {
  // Every old line goes back to the pool before new ones are taken. Its claim listener is removed
  // first, because it holds this manager and a quest number that mean nothing to the line's next
  // user. A line already destroyed is skipped, and its entry goes with the clear below.
  for (auto& [number, line] : questLineByNumber) {
    Object* o = line.get();
    if (!o) continue;
    if (auto* view = o->GetComponent<DailyQuestLineView>()) {
      view->EnsureRefs(pathButtonClaim);
      if (platform::Button* claim = view->ButtonClaim()) claim->RemoveAllListeners();
    }
    ObjectPoolController::ReturnInstance(o);
  }
  // Both maps are emptied together, as they describe the same lines. When the prefab or the list
  // is missing, the return below therefore leaves no lines at all, and no stale entries.
  questLineByNumber.clear();
  _questLineViewByNumber.clear();
  platform::RectTransform* list = dailyQuestList.get();
  if (!dailyQuestPrefab || !list) return;
  EnsureQuestListLoaded();
  for (std::int32_t q : QuestListData::GetAllNums()) {
    Object* line = ObjectPoolController::GetInstance(dailyQuestPrefab);
    if (!line) continue;
    line->transform().SetParent(&list->transform(), false);
    ApplyQuestListDataToLine(q, line);
    questLineByNumber[q] = line;
  }
  SortQuestLineSiblings();
  BindPanelQuestPoints();
}

// Binds one pooled line to quest q. A prefab without a view gets one added, and the next use of
// the same instance finds it there. The view is registered before the texts and states are filled,
// so ViewOf can reach it from then on.
void DailyQuestManager::ApplyQuestListDataToLine(std::int32_t q, Object* line) {
  auto* view = line->GetComponent<DailyQuestLineView>();
  if (!view) view = line->AddComponent<DailyQuestLineView>();
  view->EnsureRefs(pathButtonClaim);
  _questLineViewByNumber[q] = view;
  if (platform::Text* t = view->TextCondition()) t->SetText(QuestListData::GetDesc(q));
  BindQuestObjectiveText(q, *view);
  if (platform::Text* t = view->TextPointAmount()) {
    const std::int32_t points = QuestListData::GetPoint(q);
    // A negative point value gives an empty text, while 0 is written as "0".
    t->SetText(points < 0 ? std::string() : std::to_string(points));
  }
  if (platform::Button* claim = view->ButtonClaim()) {
    // A pooled line may arrive already wired, so the list is cleared first; one press then runs
    // OnQuestClaimClicked once, with this line's number.
    claim->RemoveAllListeners();
    claim->AddListener(platform::Delegate<>::Guarded(this, [this, q] { OnQuestClaimClicked(q); }));
  }
  RefreshClaimButtonState(q, *view);
  BindQuestCompletionOverlay(q, *view);
}

// Gives null for a quest without a line and for a view that no longer exists, so callers must
// check. Parts still empty are searched again on each call.
DailyQuestLineView* DailyQuestManager::ViewOf(std::int32_t q) {
  auto it = _questLineViewByNumber.find(q);
  DailyQuestLineView* view = it == _questLineViewByNumber.end() ? nullptr : it->second.get();
  if (view) view->EnsureRefs(pathButtonClaim);
  return view;
}

void DailyQuestManager::BindQuestObjectiveText(std::int32_t q, DailyQuestLineView& view) {
  platform::Text* t = view.TextProgress();
  if (!t) return;
  // A negative target is shown as 0; the count before the slash is written just as the save
  // returns it.
  const std::int32_t target = std::max(QuestListData::GetCount(q), 0);
  t->SetText(std::to_string(SaveDataObject::GetDailyQuestCount(q)) + "/" + std::to_string(target));
}

void DailyQuestManager::RefreshClaimButtonState(std::int32_t q, DailyQuestLineView& view) {
  // One condition drives both the button and its badge, so a lit badge always sits beside a button
  // that can be pressed.
  const bool claimable = SaveDataObject::CanClaimDailyQuestPoints(q);
  if (platform::Button* b = view.ButtonClaim()) b->SetInteractable(claimable);
  if (platform::Image* badge = view.BadgeImage()) badge->SetEnabled(claimable);
}

void DailyQuestManager::BindQuestCompletionOverlay(std::int32_t q, DailyQuestLineView& view) {
  const bool claimed = SaveDataObject::IsDailyQuestPointClaimed(q);
  if (platform::Image* cover = view.CoverImage()) cover->SetEnabled(claimed);
  if (platform::Image* check = view.CheckImage()) check->SetEnabled(claimed);
}

void DailyQuestManager::RefreshEveryLine(bool progressAndClaim) {
  // ViewOf only looks up and never inserts, so the map does not change while it is walked. With
  // progressAndClaim false just the cover and the check are repainted.
  for (auto& [q, handle] : _questLineViewByNumber) {
    DailyQuestLineView* view = ViewOf(q);
    if (!view) continue;
    if (progressAndClaim) {
      BindQuestObjectiveText(q, *view);
      RefreshClaimButtonState(q, *view);
    }
    BindQuestCompletionOverlay(q, *view);
  }
}

// Claimable quests come first (0), unfinished ones next (1), claimed ones last (2). Without save
// data every quest ranks 1, which leaves the lines in number order.
std::int32_t DailyQuestManager::QuestLineSortRank(std::int32_t q) const {
  if (!SaveDataObject::data) return 1;
  if (SaveDataObject::CanClaimDailyQuestPoints(q)) return 0;
  if (SaveDataObject::IsDailyQuestPointClaimed(q)) return 2;
  return 1;
}

void DailyQuestManager::SortQuestLineSiblings() {
  if (!dailyQuestList || questLineByNumber.empty()) return;
  std::vector<std::pair<std::int32_t, std::int32_t>> order;  // rank, number
  for (const auto& [q, line] : questLineByNumber) order.emplace_back(QuestLineSortRank(q), q);
  std::sort(order.begin(), order.end());
  int index = 0;
  for (const auto& [rank, q] : order) {
    Object* line = questLineByNumber[q].get();
    // The index advances only for a line that exists, so a destroyed one leaves no gap in the
    // sibling order.
    if (line) line->transform().SetSiblingIndex(index++);
  }
}

void DailyQuestManager::BindPanelQuestPoints() {
  // The search is repeated only when both parts are missing; a panel with just a bar or just a
  // text is not searched again on every change.
  if (!_panelProgressBarImage && !_panelProgressText) CachePanelProgressRefs();
  const std::int32_t p = SaveDataObject::GetDailyQuestPointsDisplay();
  if (platform::Text* t = _panelProgressText.get())
    t->SetText(std::to_string(p) + "/" + std::to_string(SaveDataObject::DailyQuestPointsDisplayMax));
  // Both sides are converted before dividing, since an integer division would give 0 for every
  // value below the maximum.
  if (platform::Image* bar = _panelProgressBarImage.get())
    bar->SetFillAmount(static_cast<float>(p) / static_cast<float>(SaveDataObject::DailyQuestPointsDisplayMax));
}

// Lights the badge on the opening button when at least one quest or one reward tier can be
// claimed. It asks the save directly and not the lines, so it also works before any line is built.
// Without save data the badge stays dark.
void DailyQuestManager::RefreshOpenDailyQuestBadge() {
  Object* button = openDailyQuestButton.get();
  Object* badgeObject = button ? button->Find("ImageBadge") : nullptr;
  if (!badgeObject) return;
  bool lit = false;
  if (SaveDataObject::data) {
    EnsureQuestListLoaded();
    for (std::int32_t q : QuestListData::GetAllNums()) {
      if (SaveDataObject::CanClaimDailyQuestPoints(q)) {
        lit = true;
        break;
      }
    }
    // The tiers are asked only if no quest has lit the badge, and the loop ends at the first
    // claimable tier.
    for (std::int32_t i = 0; !lit && i < SaveDataObject::DailyQuestRewardTierCount; ++i)
      lit = SaveDataObject::IsQuestRewardTierClaimableNow(i);
  }
  if (auto* image = badgeObject->GetComponent<platform::Image>()) image->SetEnabled(lit);
  badgeObject->SetActive(lit);
}

// ---------------------------------------------------------------- claims of quest points

platform::RectTransform* DailyQuestManager::ClaimButtonRect(std::int32_t q) {
  DailyQuestLineView* view = ViewOf(q);
  platform::Button* claim = view ? view->ButtonClaim() : nullptr;
  return claim ? claim->object()->GetComponent<platform::RectTransform>() : nullptr;
}

void DailyQuestManager::OnQuestClaimClicked(std::int32_t q) {
  // The button and the icon count are taken before the claim, because the claim raises events that
  // repaint and re-sort the lines. A refused claim returns before anything is logged or animated.
  platform::RectTransform* source = ClaimButtonRect(q);
  const std::int32_t count = ComputeQuestPointFlyIconCount(QuestListData::GetPoint(q));
  if (!SaveDataObject::TryClaimDailyQuestPoints(q)) return;
  AnalyticsManager::HintNextCurrencySource(AnalyticsSources::Quest);
  AnalyticsManager::Log(AnalyticsEventNames::DailyQuestClaimed, AnalyticsParamNames::StepId, std::int64_t{q});
  AnalyticsManager::IncrementUserStat("daily_quests_claimed", 1);
  // The claim's own event may have moved lines about; the source is the same button.
  if (questPointFlyEnabled && count > 0 && source) ResourceFlyEffect::PlayQuestPoint(source, count);
  // The points event repaints only the overlays of the lines, so the claimed line's button and
  // badge are switched off here. The view is looked up afresh, as the event handlers have run in
  // between.
  if (DailyQuestLineView* view = ViewOf(q)) RefreshClaimButtonState(q, *view);
}

// Plays the flight alone: nothing is claimed, and questPointFlyEnabled is not consulted. A quest
// without a line or without points plays nothing.
void DailyQuestManager::PlayQuestPointFlyEffect(std::int32_t q) {
  platform::RectTransform* source = ClaimButtonRect(q);
  const std::int32_t count = ComputeQuestPointFlyIconCount(QuestListData::GetPoint(q));
  if (count > 0 && source) ResourceFlyEffect::PlayQuestPoint(source, count);
}

// Rounds x and keeps it within lo and hi: 2.5 becomes 2 and 3.5 becomes 4 before the limits apply.
// The first test is written as a negation so that a NaN, which fails every comparison, ends at lo.
std::int32_t DailyQuestManager::ClampedIconCount(float x, std::int32_t lo, std::int32_t hi) {
  const float n = std::nearbyint(x);  // the default rounding mode: halves to the even neighbour
  // Compared as floats, so a designer's huge or broken factor cannot overflow the conversion.
  if (!(n >= static_cast<float>(lo))) return lo;
  if (n > static_cast<float>(hi)) return hi;
  return static_cast<std::int32_t>(n);
}

std::int32_t DailyQuestManager::ComputeQuestPointFlyIconCount(std::int32_t points) const {
  // Zero tells the callers to play nothing, so the minimum applies only to a quest that pays. With
  // a factor of 0.5 and a minimum of 3, a quest of 5 points gives 2.5, rounds to 2 and flies 3
  // icons.
  if (points <= 0) return 0;
  return ClampedIconCount(questPointFlyIconsPerPoint * static_cast<float>(points), questPointFlyIconMin,
                          questPointFlyIconMax);
}

// ---------------------------------------------------------------- events

void DailyQuestManager::OnDailyQuestCountChanged() {
  // A new count can make a quest claimable, which changes its text, its button and its rank, so
  // the lines are repainted and then sorted.
  RefreshEveryLine(true);
  SortQuestLineSiblings();
  RefreshOpenDailyQuestBadge();
}

void DailyQuestManager::OnDailyQuestPointsChanged() {
  BindPanelQuestPoints();
  // Overlays are enough here, since OnQuestClaimClicked refreshes the button of the line it has
  // just claimed. The reward buttons follow below because they depend on the point total.
  RefreshEveryLine(false);
  SortQuestLineSiblings();
  RefreshQuestRewardButtons();
  RefreshOpenDailyQuestBadge();
}

// A claimed tier changes neither the texts nor the ranks of the quest lines, so they are left
// alone; the badge is asked again because that tier may have been the last thing to claim.
void DailyQuestManager::OnDailyQuestRewardChanged() {
  RefreshQuestRewardButtons();
  RefreshOpenDailyQuestBadge();
}
