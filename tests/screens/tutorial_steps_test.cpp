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
    Velmora::Analytics::AnalyticsManager::UseServiceForTests(std::make_unique<StepsAnalytics>(sent, profile), "uid");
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

}  // namespace
