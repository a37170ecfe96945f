// The steps a new player is led through on the set-up screen of stages 6, 8 and 11, played
// through the window's input path: each step's page over the menu, its button, the start
// button held until the step is done, the done flags in the save file.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "tests/screens/new_player_world.h"
#include "tests/support/recording_analytics.h"
#include "tests/support/test_seam.h"

namespace {

using platform::Object;
using testsupport::PressButton;

// Events as sent, and the profile fields written, in order.
class StepsAnalytics : public testsupport::RecordingAnalytics {
 public:
  StepsAnalytics(std::vector<testsupport::SentAnalytics>& sent, std::vector<std::string>& profile)
      : RecordingAnalytics(sent), profile_(profile) {}
  void WriteUserDocument(std::string_view, std::string_view, const Velmora::Analytics::AnalyticsMap& fields) override {
    for (const auto& [key, value] : fields) profile_.push_back(key);
  }

 private:
  std::vector<std::string>& profile_;
};

const char* const kPages[] = {"StepReward", "StepGacha", "StepDailyReward", "StepShop", "StepShopTab"};

class TutorialSteps : public screentest::NewPlayerWorld {
 protected:
  void SetUp() override {
    NewPlayerWorld::SetUp();
    UseRecorder();
  }
  void UseRecorder() {
    TestSeam::UseAnalyticsService(std::make_unique<StepsAnalytics>(sent, profile), "uid");
  }
  void Restart() {
    RestartApp();
    UseRecorder();
  }

  // The step pages on screen.
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const char* name : kPages) {
      Object* page = Object::FindInScenes(std::string("Canvas/TutorialSteps/") + name);
      EXPECT_TRUE(page) << name;
      if (page && page->activeInHierarchy()) out.emplace_back(name);
    }
    return out;
  }
  static bool PressStep(const std::string& page) { return PressButton("Canvas/TutorialSteps/" + page + "/Card/Button"); }

  // The start button pressed on a held stage: it starts nothing.
  void ExpectStartRefused() {
    const std::size_t events = sent.size();
    PressButton("Canvas/Menu/StartButton");
    StepSeconds(0.6);
    EXPECT_TRUE(StageController::IsBeforeGame());
    EXPECT_FALSE(tutor()->tutEnd);
    for (std::size_t i = events; i < sent.size(); ++i) EXPECT_NE(sent[i].name, "stage_start");
  }
  // Step completions sent, by step number.
  std::vector<std::int64_t> Completed() const {
    std::vector<std::int64_t> out;
    for (const auto& s : sent)
      if (s.name == "tutorial_step_complete") out.push_back(testsupport::IntParam(s, "step_id").value_or(-1));
    return out;
  }
  // The done flag of step n as the save file holds it.
  bool FlagOnFile(int n) {
    auto keep = std::move(SaveDataObject::data);
    const bool read = SaveDataObject::LoadData();
    const bool flag = read && SaveDataObject::IsFinishedTutorial(n);
    SaveDataObject::data = std::move(keep);
    return flag;
  }
  // The key balance as the save file holds it.
  std::int32_t KeysOnFile() {
    auto keep = std::move(SaveDataObject::data);
    const std::int32_t keys = SaveDataObject::LoadData() ? SaveDataObject::GetKey01() : -1;
    SaveDataObject::data = std::move(keep);
    return keys;
  }
  static void SetKeys(std::int32_t keys) { SaveDataObject::AddKey01(keys - SaveDataObject::GetKey01()); }

  std::vector<testsupport::SentAnalytics> sent;
  std::vector<std::string> profile;
};

// A new player from the first start to stage 12: the lessons, then each step of stages 6, 8
// and 11 shown until its button is pressed and never again, the start button held meanwhile.
TEST_F(TutorialSteps, ANewPlayerIsLedFromStageOneToStageTwelve) {
  PlayTheLessons();
  ASSERT_EQ(StageController::CurrentPlayingStageId, 6);

  // Stage 6: the starter reward, then ten hero draws.
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepReward"});
  ExpectStartRefused();
  const std::int32_t keys = SaveDataObject::GetKey01();
  const std::int32_t gold = SaveDataObject::GetGoldAmount();
  ASSERT_TRUE(PressStep("StepReward"));
  Step();
  EXPECT_EQ(SaveDataObject::GetKey01(), keys + 5);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold + 100);
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepGacha"});
  ExpectStartRefused();
  ASSERT_TRUE(PressStep("StepGacha"));
  Step();
  EXPECT_EQ(SaveDataObject::GetKey01(), keys + 5 - 10);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(tutor()->tutEnd);
  // The reveal board plays; its button puts the cards away.
  StepSeconds(8);
  ASSERT_TRUE(PressButton("Canvas/Menu/Overlays/GachaCharUI/Board/ResetButton"));
  StepSeconds(0.3);
  WinAndGoOn();
  WinAndGoOn();

  // Stage 8: the daily rewards.
  ASSERT_EQ(StageController::CurrentPlayingStageId, 8);
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepDailyReward"});
  ExpectStartRefused();
  ASSERT_TRUE(PressStep("StepDailyReward"));
  Step();
  Object* rewards = Object::FindInScenes("Canvas/Menu/Overlays/DailyRewardUI/Panel");
  ASSERT_TRUE(rewards && rewards->activeInHierarchy());
  EXPECT_TRUE(Shown().empty());
  ASSERT_TRUE(PressButton("Canvas/Menu/Overlays/DailyRewardUI/Panel/Card/ButtonClose"));
  Step();
  WinAndGoOn();
  WinAndGoOn();
  WinAndGoOn();

  // Stage 11: the shop, in two pages.
  ASSERT_EQ(StageController::CurrentPlayingStageId, 11);
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepShop"});
  ASSERT_TRUE(PressStep("StepShop"));
  Step();
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepShopTab"});
  ExpectStartRefused();
  ASSERT_TRUE(PressStep("StepShopTab"));
  Step();
  EXPECT_TRUE(Shown().empty());
  Object* shop = Object::FindInScenes("Canvas/Menu/Panels/ShopUI/Panel");
  ASSERT_TRUE(shop && shop->activeInHierarchy()) << "the shop's tab is open";
  ASSERT_TRUE(PressButton("Canvas/Menu/MenuBar/MenuPlay"));
  Step();
  WinAndGoOn();

  // Stage 12: nothing more to learn.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(tutor()->tutEnd);
  EXPECT_EQ(Completed(), (std::vector<std::int64_t>{5, 6, 8, 11}));
  std::vector<std::string> steps;
  std::copy_if(profile.begin(), profile.end(), std::back_inserter(steps),
               [](const std::string& f) { return f.rfind("tutorial_", 0) == 0; });
  EXPECT_EQ(steps, (std::vector<std::string>{"tutorial_6_done", "tutorial_8_done", "tutorial_11_done"}));
  for (int n : {5, 6, 8, 11}) EXPECT_TRUE(FlagOnFile(n)) << "step " << n;
}

// Each step, left pending by a restart, is shown again; once its button was pressed (and the
// queued write had its moment), a restart shows nothing more.
TEST_F(TutorialSteps, ARestartInTheMiddleOfEachStepResumesIt) {
  GoToStage(6);
  SaveDataObject::SaveImmediate();
  Restart();
  ASSERT_EQ(StageController::CurrentPlayingStageId, 6);
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepReward"});
  ASSERT_TRUE(PressStep("StepReward"));
  StepSeconds(0.5);
  Restart();
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepGacha"}) << "the reward was taken; the draw is left";
  ASSERT_TRUE(PressStep("StepGacha"));
  StepSeconds(0.5);
  Restart();
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(tutor()->tutEnd);

  struct Case {
    int stage;
    const char* page;
  };
  for (const Case c : {Case{8, "StepDailyReward"}, Case{11, "StepShop"}}) {
    SCOPED_TRACE(c.page);
    GoToStage(c.stage);
    SaveDataObject::SaveImmediate();
    Restart();
    EXPECT_EQ(Shown(), std::vector<std::string>{c.page});
    if (c.stage == 11) {
      ASSERT_TRUE(PressStep("StepShop"));
      Step();
      ASSERT_TRUE(PressStep("StepShopTab"));
    } else {
      ASSERT_TRUE(PressStep(c.page));
    }
    StepSeconds(0.5);
    EXPECT_TRUE(FlagOnFile(c.stage)) << "the done flag was written";
    Restart();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(tutor()->tutEnd);
  }
}

// A restart right after the reward press, before any write: the file holds neither the keys
// nor the flag, so the reward is offered again and granted once.
TEST_F(TutorialSteps, ARestartJustAfterTheRewardNeverKeepsTheKeysWithoutTheFlag) {
  GoToStage(6);
  SaveDataObject::SaveImmediate();
  const std::int32_t keys = SaveDataObject::GetKey01();
  ASSERT_TRUE(PressStep("StepReward"));
  StepSeconds(0.1);
  EXPECT_EQ(KeysOnFile() == keys + 5, FlagOnFile(5)) << "keys and flag are written together";
  Restart();
  EXPECT_EQ(SaveDataObject::GetKey01() == keys + 5, SaveDataObject::IsFinishedTutorial(5));
  if (!SaveDataObject::IsFinishedTutorial(5)) {
    EXPECT_EQ(Shown(), std::vector<std::string>{"StepReward"});
    ASSERT_TRUE(PressStep("StepReward"));
    Step();
  }
  EXPECT_EQ(SaveDataObject::GetKey01(), keys + 5);
}

// Stage 6 with few keys: the draw spends what there is, up to 10, never going below 0, and the
// stage is freed.
TEST_F(TutorialSteps, TheDrawStepFreesStageSixWhateverTheKeys) {
  struct Case {
    std::int32_t before, afterReward, afterDraw;
  };
  for (const Case c : {Case{7, 12, 2}, Case{3, 8, 0}}) {
    SCOPED_TRACE(c.before);
    for (int n : {5, 6}) SaveDataObject::data->finTutorial.Set(n, false);
    GoToStage(6);
    SetKeys(c.before);
    ASSERT_EQ(Shown(), std::vector<std::string>{"StepReward"});
    ASSERT_TRUE(PressStep("StepReward"));
    Step();
    EXPECT_EQ(SaveDataObject::GetKey01(), c.afterReward);
    ASSERT_TRUE(PressStep("StepGacha"));
    Step();
    EXPECT_EQ(SaveDataObject::GetKey01(), c.afterDraw);
    EXPECT_TRUE(tutor()->tutEnd);
    Object* reveal = Object::FindInScenes("Canvas/Menu/Overlays/GachaCharUI");
    ASSERT_TRUE(reveal && reveal->activeInHierarchy()) << "the ten draws are shown";
    StepSeconds(8);
    ASSERT_TRUE(PressButton("Canvas/Menu/Overlays/GachaCharUI/Board/ResetButton"));
    StepSeconds(0.3);
    Start();
  }
}

// The starter reward is granted once: with its flag already set, the button only moves on.
TEST_F(TutorialSteps, ARewardAlreadyTakenGrantsNothingAndMovesOn) {
  GoToStage(6);
  ASSERT_EQ(Shown(), std::vector<std::string>{"StepReward"});
  SaveDataObject::SetFinishTutorial(5);
  const std::int32_t keys = SaveDataObject::GetKey01();
  const std::int32_t gold = SaveDataObject::GetGoldAmount();
  ASSERT_TRUE(PressStep("StepReward"));
  Step();
  EXPECT_EQ(SaveDataObject::GetKey01(), keys);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold);
  EXPECT_TRUE(Completed().empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepGacha"});
  // A stage set up again shows the draw directly.
  StageController::sc->ResetStage();
  StepSeconds(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"StepGacha"});
}

}  // namespace
