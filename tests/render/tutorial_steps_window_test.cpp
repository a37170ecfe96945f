// The set-up screen's step pages in a real window (run by with_xvfb.sh), one screenshot each:
// build/tutorial-step-reward.png, -gacha, -dailyreward, -shop and -shoptab.
#include <string>
#include <vector>

#include "tests/render/stage_window.h"

using namespace platform;

namespace {

class TutorialStepsWindow : public StageWindow {
 protected:
  void Shoot(const std::string& page, const std::string& file) {
    ASSERT_TRUE(StepUntil([&] { return Object::FindInScenes("Canvas/TutorialSteps/" + page + "/Card")->activeInHierarchy(); }, 2));
    StepSeconds(0.5);  // the card's pop is over
    ExpectPartsDrawnAlike(file, {"Title", "Body", "Button"}, 1);
  }
};

TEST_F(TutorialStepsWindow, EachStepShowsItsCardOverTheMenu) {
  struct Case {
    int stage;
    std::vector<std::string> pages;  // shown in turn, each moved on by its button
  };
  for (const Case& c : {Case{6, {"StepReward", "StepGacha"}}, Case{8, {"StepDailyReward"}},
                        Case{11, {"StepShop", "StepShopTab"}}}) {
    Load(c.stage);
    for (int step : {5, 6, 8, 11}) SaveDataObject::data->finTutorial.Set(step, false);
    // Set up again as after a won stage: the step shows, and the tab bar unlocks by the stage.
    StageController::sc->ResetStage();
    ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      std::string file = c.pages[i].substr(4);
      for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      Shoot(c.pages[i], "tutorial-step-" + file + ".png");
      if (i + 1 < c.pages.size()) {
        ASSERT_TRUE(testsupport::PressButton("Canvas/TutorialSteps/" + c.pages[i] + "/Card/Button"));
      }
    }
  }
}

}  // namespace
