// The menu in a real window (run by with_xvfb.sh): the play panel with its items and the 10-key
// draw over the battle, the tab bar under it, and the options panel with Japanese and then
// French chosen. Screenshots: build/menu-play.png, build/menu-options-ja.png,
// build/menu-options-ja-list.png and build/menu-options-fr.png.
#include <string>

#include "core/localization_manager.h"
#include "tests/render/stage_window.h"

using namespace platform;

namespace {

class MenuWindow : public StageWindow {};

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
  ExpectPartsDrawnAlike("menu-play.png", {"ButtonGacha", "Text_Price", "ItemDailyQuest", "ItemDailyReward", "MenuShop",
                                          "MenuHeroes", "MenuSkills", "MenuMore", "Look", "StartButton"}, 1);
}

TEST_F(MenuWindow, TheOptionsPanelWithJapaneseAndThenFrench) {
  Load(8);
  LocalizationManager::Instance->SetLanguage(Language::ja);
  StepSeconds(0.5);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/TopMenu/ButtonOptions"));
  StepSeconds(0.3);
  ExpectPartsDrawnAlike("menu-options-ja.png", {"Card", "Caption", "Dropdown"}, 1);

  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Overlays/OptionsPanel/Card/Language/Dropdown"));
  Step();
  ExpectPartsDrawnAlike("menu-options-ja-list.png", {"Item Label"}, 10);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Dropdown List/Item 2: Français"));
  StepSeconds(0.3);
  ASSERT_EQ(LocalizationManager::Instance->CurrentLanguage, Language::fr);
  ExpectPartsDrawnAlike("menu-options-fr.png", {"Card", "Caption", "Dropdown"}, 1);
}

}  // namespace
