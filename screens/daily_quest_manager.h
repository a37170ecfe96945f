// The daily quests panel: one line per quest of the quest table with today's progress, claims of
// finished quests for their points, the day's points on a bar and five milestone rewards that
// unlock as the points grow. Everything shown comes from today's quest record in the save; the
// panel changes it only through the save's operations and follows the save's three daily-quest
// events while it is enabled. A badge on the open-panel button lights while anything can be
// claimed.
//
// Lines are pool copies of `dailyQuestPrefab`, made once when the panel first runs and bound to
// their quest numbers for good; a new day needs no rebuild, because every refresh reads today's
// record, and opening the panel refreshes every line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "screens/daily_quest_line_view.h"

namespace platform {
class Object;
}

class DailyQuestManager : public platform::Component {
  PLATFORM_COMPONENT(DailyQuestManager)

 public:
  // --- designer data
  platform::Handle<platform::RectTransform> dailyQuestList;  // parent of the lines (the scroll content)
  std::shared_ptr<platform::Template> dailyQuestPrefab;      // the line template
  platform::Handle<platform::Object> dailyQuestPanel;        // shown by ShowDailyQuest
  platform::Handle<platform::ScrollView> dailyQuestScrollRect;
  // The milestone buttons in milestone order; a sixth or later never becomes claimable.
  std::vector<platform::Handle<platform::Object>> questRewardButtons;
  std::string pathButtonClaim = "ButtonClaim";                                   // under a line
  std::string pathPanelProgressBar = "PopupWindow/ImageProgressBar";             // under the panel: a filled image
  std::string pathPanelProgressText = "PopupWindow/ImageProgressBar/TextProgress";  // "" for none
  bool questPointFlyEnabled = true;       // point icons fly when a quest's points are claimed
  float questPointFlyIconsPerPoint = 0.35f;
  std::int32_t questPointFlyIconMin = 5;
  std::int32_t questPointFlyIconMax = 18;
  std::shared_ptr<platform::Sprite> rewardGoldSprite;   // milestone button faces per reward kind
  std::shared_ptr<platform::Sprite> rewardGemSprite;
  std::shared_ptr<platform::Sprite> rewardKey01Sprite;
  bool questRewardFlyEnabled = true;      // currency icons fly when milestones are claimed
  std::int32_t questRewardFlyIconMin = 6;
  std::int32_t questRewardFlyIconMax = 20;
  std::int32_t goldFlyDenom = 50;         // gold per icon
  std::int32_t gemFlyDenom = 20;          // gems per icon
  std::int32_t key01FlyMult = 6;          // icons per key
  float claimedRewardAmountAlpha = 0.35f; // opacity of a claimed milestone's amount, 0 to 1
  platform::Handle<platform::Object> openDailyQuestButton;  // its child "ImageBadge" is the badge

  // --- the lines now shown, by quest number
  std::map<std::int32_t, platform::Handle<platform::Object>> questLineByNumber;
  std::map<std::int32_t, platform::Handle<DailyQuestLineView>> _questLineViewByNumber;
  platform::Handle<platform::Image> _panelProgressBarImage;
  platform::Handle<platform::Text> _panelProgressText;

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // --- the open and close buttons
  // Shows the panel with every line, the bar, the milestones and the badge read afresh, and
  // scrolls the list to its top one frame later.
  void ShowDailyQuest();
  void HideDailyQuest();

  // --- the panel's own buttons (bound by the panel)
  // Claims q's points; a claim that is not allowed does nothing at all.
  void OnQuestClaimClicked(std::int32_t questNumber);
  // Claims every reached milestone at once and flies their rewards from `source`.
  void OnQuestRewardBatchClicked(platform::RectTransform* source);
  // Flies a line's point icons as a claim would, claiming nothing.
  void PlayQuestPointFlyEffect(std::int32_t questNumber);

  // --- icon counts of the flights
  // Point icons for a quest's points: 0 for none, else points x icons-per-point rounded half to
  // even, kept within the min and max.
  std::int32_t ComputeQuestPointFlyIconCount(std::int32_t points) const;
  // Currency icons for a milestone reward of `kind` ("gold", "gem", "key01"), kept within the
  // min and max; 0 for another kind.
  std::int32_t ComputeQuestRewardFlyIconCount(const std::string& kind, std::int32_t amount) const;

  // --- refreshes (also run by the save's events)
  void RefreshQuestLines();
  void RefreshQuestRewardButtons();
  void RefreshOpenDailyQuestBadge();
  void BindPanelQuestPoints();
  void SortQuestLineSiblings();

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  struct RewardEntry {
    std::string kind;
    std::int32_t amount = 0;
  };

  // x rounded half to even, raised to lo when below it, else lowered to hi when above it.
  static std::int32_t ClampedIconCount(float x, std::int32_t lo, std::int32_t hi);

  void CachePanelProgressRefs();
  void WireQuestRewardButtons();
  void ApplyQuestListDataToLine(std::int32_t questNumber, platform::Object* line);
  // The line's view with its parts found, or nullptr when the line is gone.
  DailyQuestLineView* ViewOf(std::int32_t questNumber);
  void BindQuestObjectiveText(std::int32_t questNumber, DailyQuestLineView& view);
  void RefreshClaimButtonState(std::int32_t questNumber, DailyQuestLineView& view);
  void BindQuestCompletionOverlay(std::int32_t questNumber, DailyQuestLineView& view);
  // Every line: progress, claim state and overlay (or only the overlay).
  void RefreshEveryLine(bool progressAndClaim);
  std::int32_t QuestLineSortRank(std::int32_t questNumber) const;
  std::vector<RewardEntry> BuildClaimableQuestRewardsSnapshot() const;
  void PlayQuestRewardFlyEffects(const std::vector<RewardEntry>& rewards, platform::RectTransform* source);
  platform::RectTransform* ClaimButtonRect(std::int32_t questNumber);
  platform::Routine ScrollToQuestListTop();

  void OnDailyQuestCountChanged();
  void OnDailyQuestPointsChanged();
  void OnDailyQuestRewardChanged();

  platform::Delegate<> countChanged_{this, &DailyQuestManager::OnDailyQuestCountChanged};
  platform::Delegate<> pointsChanged_{this, &DailyQuestManager::OnDailyQuestPointsChanged};
  platform::Delegate<> rewardChanged_{this, &DailyQuestManager::OnDailyQuestRewardChanged};
};
