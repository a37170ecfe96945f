// The shop in a real window (run by with_xvfb.sh): the panel with its sections, then each popup,
// each written as build/shop-*.png; every price and icon of the panel is drawn where the draw
// list puts it, as the software painter draws the same frame.
#include <filesystem>
#include <string>

#include "tests/render/stage_window.h"
#include "tests/screens/shop_world.h"

using namespace platform;

namespace {

class ShopWindow : public shoptest::ShopWorldOn<StageWindow> {
 protected:
  // The window's next frame as build/shop-NAME.png.
  void Shot(const std::string& name) {
    const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / ("shop-" + name + ".png");
    window_->RequestScreenshot(out.string());
    Step();
    EXPECT_TRUE(window_->screenshotTaken() && window_->screenshotOk()) << name;
  }
};

TEST_F(ShopWindow, EachSectionAndPopupIsDrawn) {
  LoadShop(250, 120, 40);
  SaveDataObject::GetDailyShopProduct()->item01 = 12008;
  Open();

  // Three daily picks, four gacha buttons and six packs.
  ExpectPartsDrawnAlike("shop-panel.png", {"TextPrice", "ItemIcon"}, 13);

  ASSERT_TRUE(Press("Panel/Daily/ButtonItem01"));
  Shot("daily-popup");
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
