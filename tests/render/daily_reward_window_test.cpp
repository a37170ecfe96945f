// The daily rewards panel in a real window (run by with_xvfb.sh) with two steps claimed, the
// second after a rewarded ad: the screenshot (build/daily-rewards.png) shows the five rewards and
// both checks where the draw list puts them, as the software painter draws them.
#include "platform/services/ad_network.h"
#include "core/save_data_object.h"
#include "tests/render/stage_window.h"
#include "tests/support/local_ad_service.h"

using namespace platform;

namespace {

class DailyRewardWindow : public StageWindow {};

TEST_F(DailyRewardWindow, TwoStepsClaimedShowTheirChecks) {
  AdNetworkScript script;
  script.closeAfterSeconds = 1.0f;
  AdNetwork::SetScript(script);
  testsupport::CreateLocalAdService();
  Step(3);
  Load(8);
  for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
  ASSERT_TRUE(PlayAndReturnToTheMenu());

  const std::string slots = "Canvas/Menu/Overlays/DailyRewardUI/Panel/Card/Slots/";
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyReward"));
  Step();
  ASSERT_TRUE(testsupport::PressButton(slots + "Slot01/ButtonClaim"));
  ASSERT_TRUE(testsupport::PressButton(slots + "Slot02/ButtonClaim"));
  ASSERT_TRUE(StepUntil([] { return SaveDataObject::GetDailyReward()->claimedCount == 2; }, 2));
  StepSeconds(1);  // the icons have landed

  ExpectPartsDrawnAlike("daily-rewards.png", {"ImageCheck"}, 2);
  ExpectPartsDrawnAlike("daily-rewards.png", {"ImageReward", "TextAmount"}, 5);
  ExpectPartsDrawnAlike("daily-rewards.png", {"TextClaim"}, 3);
}

}  // namespace
