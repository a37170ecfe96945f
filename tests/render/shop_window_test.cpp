// The shop in a real window (run by with_xvfb.sh): the panel with its sections, then each popup,
// each written as build/shop-*.png; every price and icon of the panel is drawn where the draw
// list puts it, as the software painter draws the same frame.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"
#include "tests/screens/shop_world.h"

using namespace platform;

namespace {

class ShopWindow : public shoptest::ShopWorld {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    ShopWorld::SetUp();
    RenderSystem::Install();
  }
  void TearDown() override {
    window_.Close();
    ShopWorld::TearDown();
  }
  // The window's next frame as build/shop-NAME.png.
  std::string Shot(const std::string& name) {
    const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / ("shop-" + name + ".png");
    window_->RequestScreenshot(out.string());
    Step();
    EXPECT_TRUE(window_->screenshotTaken() && window_->screenshotOk()) << name;
    return out.string();
  }
  GameWindow window_;
};

TEST_F(ShopWindow, EachSectionAndPopupIsDrawn) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  const Vec2 screen = window_->drawableSize();
  LoadShop(250, 120, 40);
  SaveDataObject::GetDailyShopProduct()->item01 = 12008;
  Open();

  const std::string panel = Shot("panel");
  SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
  reference.Draw(RenderSystem::lastFrame());
  WindowShot shot(panel);
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  for (const char* part : {"TextPrice", "ItemIcon"}) {
    const auto items = RenderSystem::lastFrame().From(part);
    EXPECT_GE(items.size(), 13u) << part;  // three daily picks, four gacha buttons, six packs
    for (const DrawItem* item : items) shot.ExpectDrawnAlike(reference, *item, 100, part);
  }

  ASSERT_TRUE(Press("Panel/Daily/ButtonItem01"));
  Shot("daily-popup");
  ASSERT_TRUE(Press("Panel/Daily/ButtonItem01") || Shown("CharSkillPopup"));
  ASSERT_TRUE(Press("CharSkillPopup/PopupWindow/ButtonConfirm"));
  StepSeconds(0.4);
  Shot("bought");
  StepSeconds(2);
  Shot("claimed");

  ASSERT_TRUE(Press("Panel/GachaKey/ButtonItem01"));
  ASSERT_TRUE(Shown("GachaPopup"));
  Shot("gacha-popup");
  ASSERT_TRUE(Press("GachaPopup/PopupWindow/ButtonClose"));

  ASSERT_TRUE(Press("Panel/Gems/ButtonItem03"));
  ASSERT_TRUE(Shown("GoldGemPopup"));
  Shot("gem-pack-popup");
  ASSERT_TRUE(Press("GoldGemPopup/PopupWindow/ButtonClose"));
  ASSERT_TRUE(Press("Panel/Golds/ButtonItem03"));
  StepSeconds(0.3);
  Shot("no-gem-warning");
}

}  // namespace
