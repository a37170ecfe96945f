// The daily quests panel in a real window (run by with_xvfb.sh), mid-progress: two quests claimed,
// three finished and waiting, the rest under way, the first milestone claimed. The screenshot
// (build/daily-quests.png) shows the bar, the claimed milestone and the panel's frame where the
// draw list puts them, as the software painter draws them.
#include <string>

#include "core/save_data_object.h"
#include "screens/daily_quest_manager.h"
#include "tests/render/stage_window.h"

using namespace platform;

namespace {

constexpr const char* kHolder = "Canvas/Menu/Overlays/DailyQuestUI";

class DailyQuestsWindow : public StageWindow {
 protected:
  bool Claim(std::int32_t q) {
    auto* m = Object::FindInScenes<DailyQuestManager>(kHolder);
    DailyQuestLineView* view = m ? m->_questLineViewByNumber[q].get() : nullptr;
    return view && view->ButtonClaim() && testsupport::PressButton(view->ButtonClaim()->object());
  }
};

TEST_F(DailyQuestsWindow, ThePanelShowsItsBarMilestonesAndClaimedLines) {
  Load(2);
  // Started and back to the title: the menu shows again, set up for stage 2.
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 3));
  for (int i = 0; i < 30; ++i) SaveDataObject::AddDailyQuestCount(14001, 1);
  for (std::int32_t q : {14004, 14006, 14007, 14002}) SaveDataObject::AddDailyQuestCount(q, 1);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest"));
  Step(2);
  ASSERT_TRUE(Claim(14001));
  ASSERT_TRUE(testsupport::PressButton(std::string(kHolder) + "/Panel/PopupWindow/Milestones/QuestReward01"));
  ASSERT_TRUE(Claim(14004));
  StepSeconds(1.5);  // the icons land

  ExpectPartsDrawnAlike("daily-quests.png", {"ImageProgressBar", "QuestReward01", "TextClaimed", "Title", "ButtonClose"}, 1);
}

}  // namespace
