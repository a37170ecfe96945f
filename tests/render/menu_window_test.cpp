// The menu in a real window (run by with_xvfb.sh): the play panel with its items and the 10-key
// draw over the battle, the tab bar under it, and the options panel with Japanese and then
// French chosen. Screenshots: build/menu-play.png, build/menu-options-ja.png,
// build/menu-options-ja-list.png and build/menu-options-fr.png.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/localization_manager.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/dropdown.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

class MenuWindow : public stagetest::StageScene {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    StageScene::SetUp();
    RenderSystem::Install();
    std::string error;
    ASSERT_TRUE(window_.Open(error)) << error;
  }
  void TearDown() override {
    window_.Close();
    StageScene::TearDown();
  }

  // Takes the window's picture and checks that each named part shows in it as the software
  // painter draws the same frame.
  void Shoot(const std::string& name, std::initializer_list<const char*> parts) {
    const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / name;
    window_->RequestScreenshot(out.string());
    Step();
    ASSERT_TRUE(window_->screenshotTaken() && window_->screenshotOk());
    const Vec2 screen = window_->drawableSize();
    SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
    reference.Draw(RenderSystem::lastFrame());
    WindowShot shot(out.string());
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    for (const char* part : parts) {
      const auto items = RenderSystem::lastFrame().From(part);
      ASSERT_FALSE(items.empty()) << part;
      for (const DrawItem* item : items) shot.ExpectDrawnAlike(reference, *item, 20, part);
    }
  }

  GameWindow window_;
};

TEST_F(MenuWindow, ThePlayPanelAndTheTabBarOverTheBattle) {
  Load(8);
  SaveDataObject::AddKey01(12 - SaveDataObject::GetKey01());
  SaveDataObject::AddCharCollected(12002, 1);
  // Started and back to the title: the menu shows again and reads the new balance and badge.
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame() && StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  StepSeconds(1);
  Shoot("menu-play.png", {"ButtonGacha", "Text_Price", "ItemDailyQuest", "ItemDailyReward", "MenuShop", "MenuHeroes",
                          "MenuSkills", "MenuMore", "StartButton"});
}

TEST_F(MenuWindow, TheOptionsPanelWithJapaneseAndThenFrench) {
  Load(8);
  LocalizationManager::Instance->SetLanguage(Language::ja);
  StepSeconds(0.5);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/TopMenu/ButtonOptions"));
  StepSeconds(0.3);
  Shoot("menu-options-ja.png", {"Card", "Caption", "Dropdown"});

  const std::string dropdown = "Canvas/Menu/Overlays/OptionsPanel/Card/Language/Dropdown";
  ASSERT_TRUE(testsupport::PressButton(dropdown));
  Step();
  Shoot("menu-options-ja-list.png", {"Dropdown List", "Item Label"});
  ASSERT_TRUE(testsupport::PressButton("Canvas/Dropdown List/Item 2: Français"));
  StepSeconds(0.3);
  ASSERT_EQ(LocalizationManager::Instance->CurrentLanguage, Language::fr);
  Shoot("menu-options-fr.png", {"Card", "Caption", "Dropdown"});
}

}  // namespace
