// The character screen in the battle scene as it ships, headless: a stage set up and not
// started, the screen opened the way the tab bar opens it, and every press made with the mouse
// through the window's input path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/char_ui_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/ui_driver.h"

namespace chartest {

inline void SetHero(std::int32_t hero, std::int32_t level, std::int32_t cards) {
  SaveDataObject::data->charUpgrade.Set(hero, level);
  SaveDataObject::data->charCollected.Set(hero, cards);
}

inline const std::string kHolder = "Canvas/Menu/Panels/CharUI";
inline const std::string kList = kHolder + "/Panel/ScrollView/Viewport/Content/";
inline const std::string kInfo = kHolder + "/Panel/CharPanel/ImageSelectedChar/";
inline const std::string kPopup = kHolder + "/PopupWindow/LevelUpWindow/";

class CharScreen : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    platform::Screen::SetSize(1080, 1920);
  }

  // The battle scene on stage 7 (past the heroes tab's unlock and its lesson) with hero 12001
  // equipped at level 1, the screen not yet open. The tab bar reads the stage when the menu
  // shows, so the stage is started and left through the pause screen's title button first.
  void LoadScene() {
    Load(7, 12001, 1);
    ui = platform::Object::FindInScenes<CharUIManager>(kHolder);
    ASSERT_TRUE(ui);
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    StepSeconds(0.6);
    ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
    ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
    ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame() && Shown("Canvas/Menu/MenuBar"); }, 3));
  }
  // The heroes tab of the bar, then one frame for the layout.
  void Open() {
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/MenuBar/MenuHeroes")) << "the heroes tab is open to press";
    Step();
  }
  // Another tab: the play panel's.
  void Leave() {
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/MenuBar/MenuPlay"));
    Step();
  }

  static std::string ButtonPath(std::int32_t hero) { return kList + "CharButton" + std::to_string(hero); }
  bool PressHero(std::int32_t hero) {
    const bool hit = testsupport::PressButton(ButtonPath(hero));
    Step();
    return hit;
  }
  bool Press(const std::string& path) {
    const bool hit = testsupport::PressButton(path);
    Step();
    return hit;
  }
  static std::string TextAt(const std::string& path) {
    auto* t = platform::Object::FindInScenes<platform::Text>(path);
    return t ? t->text() : "<no text at " + path + ">";
  }
  static platform::Color TextColorAt(const std::string& path) {
    auto* t = platform::Object::FindInScenes<platform::Text>(path);
    return t ? t->color() : platform::Color{};
  }
  static bool Shown(const std::string& path) {
    auto* o = platform::Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  // The heroes as the list shows them, first on top.
  static std::vector<std::int32_t> ShownOrder() {
    auto* content = platform::Object::FindInScenes(kList.substr(0, kList.size() - 1));
    std::vector<std::int32_t> out;
    if (!content) return out;
    for (int i = 0; i < content->transform().childCount(); ++i)
      out.push_back(std::stoi(content->transform().GetChild(i)->object()->name().substr(std::string("CharButton").size())));
    return out;
  }

  CharUIManager* ui = nullptr;
};

}  // namespace chartest
