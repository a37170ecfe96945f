// The daily quests panel in a real window (run by with_xvfb.sh), mid-progress: two quests claimed,
// one finished and waiting, the rest under way, the first milestone claimed. The screenshot
// (build/daily-quests.png) shows the lines, the bar and the milestones where the draw list puts
// them, as the software painter draws them.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/save_data_object.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "screens/daily_quest_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

constexpr const char* kHolder = "Canvas/Menu/Overlays/DailyQuestUI";

class DailyQuestsWindow : public stagetest::StageScene {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    StageScene::SetUp();
    RenderSystem::Install();
  }
  void TearDown() override {
    window_.Close();
    StageScene::TearDown();
  }
  bool Claim(std::int32_t q) {
    auto* m = Object::FindInScenes<DailyQuestManager>(kHolder);
    DailyQuestLineView* view = m ? m->_questLineViewByNumber[q].get() : nullptr;
    return view && view->ButtonClaim() && testsupport::PressButton(view->ButtonClaim()->object());
  }
  GameWindow window_;
};

TEST_F(DailyQuestsWindow, ThePanelShowsItsLinesBarAndAClaimedMilestone) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  const Vec2 screen = window_->drawableSize();

  Load(2);
  for (int i = 0; i < 30; ++i) SaveDataObject::AddDailyQuestCount(14001, 1);
  for (std::int32_t q : {14004, 14006, 14002}) SaveDataObject::AddDailyQuestCount(q, 1);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest"));
  Step(2);
  ASSERT_TRUE(Claim(14001));
  ASSERT_TRUE(testsupport::PressButton(std::string(kHolder) + "/Panel/PopupWindow/Milestones/QuestReward01"));
  ASSERT_TRUE(Claim(14004));
  StepSeconds(1.5);  // the icons land

  const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / "daily-quests.png";
  window_->RequestScreenshot(out.string());
  Step();
  ASSERT_TRUE(window_->screenshotTaken() && window_->screenshotOk());

  SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
  reference.Draw(RenderSystem::lastFrame());
  WindowShot shot(out.string());
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  struct Part {
    const char* name;
    std::size_t count;  // drawn this many times
  };
  // Two claimed lines show their check; five milestone faces; the bar's text.
  const Part parts[] = {{"ImageCheck", 2}, {"TextCondition", 5}, {"QuestReward01", 1}, {"TextClaimed", 1},
                        {"TextProgress", 6}};
  for (const Part& p : parts) {
    const auto items = RenderSystem::lastFrame().From(p.name);
    EXPECT_EQ(items.size(), p.count) << p.name;
    for (const DrawItem* item : items) shot.ExpectDrawnAlike(reference, *item, 100, p.name);
  }
}

}  // namespace
