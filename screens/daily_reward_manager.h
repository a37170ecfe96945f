// The daily rewards panel: five steps a game day, claimed strictly in order (what each grants is
// SaveDataObject::DailyReward::StepRewards); the second and fourth after a rewarded ad. Every claim goes to the
// save state, which grants it and writes at once; the panel then flies the icons and logs it.
// The day's progress lives only in the save's daily record; the panel keeps no copy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ads/adcove_ads_manager.h"
#include "core/save_data_object.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/daily_reward_slot_view.h"

class DailyRewardManager : public platform::Component {
  PLATFORM_COMPONENT(DailyRewardManager)

 public:
  static constexpr std::int32_t kSteps = SaveDataObject::DailyReward::RewardStepCount;
  // Icons flown per step.
  static constexpr std::array<std::int32_t, kSteps> kFlyIcons = {5, 8, 5, 8, 3};

  // --- Designer-set fields
  platform::Handle<AdcoveAdsManager> adcoveAdsManager;  ///< the ad service (unset: the kept instance)
  platform::Handle<platform::Object> dailyRewardPanel;   ///< the panel's root
  std::vector<platform::Handle<platform::Object>> dailyRewardGroup;  ///< the five slots, in step order
  platform::Handle<platform::RectTransform> progressBar;  ///< the bar; filled when it has a filled image
  std::vector<platform::Handle<platform::Image>> progressPoints;  ///< the points along the bar
  platform::Handle<platform::Button> openDailyRewardButton;       ///< opens the panel; has "ImageBadge"

  // Opens the panel (the open button, the tutorial).
  void ShowDailyReward();
  // Stops the readiness poll and hides the panel (the close button).
  void HideDailyReward();
  // A slot's claim button.
  void OnClaimClicked(std::int32_t step);

  void RefreshClaimButtons();
  void RefreshProgressUI();
  void RefreshBadge();

  // Whether step i needs a rewarded ad first.
  static bool NeedsAd(std::int32_t step) { return step % 2 == 1; }

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Claims the step through the save and logs it; false when the save refused it. Needs no
  // panel, so an ad's reward that lands after the panel is gone is still claimed.
  static bool ClaimStep(std::int32_t step);
  void FinishDailyRewardClaim(std::int32_t step, platform::RectTransform* source);
  void FillAdService();
  void Preload();
  bool PanelShown() const;
  void StartPollIfNeeded();
  void StopPoll();
  platform::Routine RewardedReadyPoll();
  DailyRewardSlotView* SlotView(std::size_t i);

  platform::Vec3 _progressBarInitialScale{1, 1, 1};
  platform::RoutineHandle _rewardedReadyPoll;
};
