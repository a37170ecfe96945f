// The character screen and its level-up popup in a real window (run by with_xvfb.sh), on a save
// with heroes of every grade at many levels and card counts: the screenshots
// (build/char-screen.png, build/char-popup.png) show every card and the popup's parts where the
// draw list puts them, as the software painter draws them.
#include <string>
#include <vector>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "screens/char_ui_manager.h"
#include "tests/render/stage_window.h"
#include "tests/support/ui_driver.h"

using namespace platform;

namespace {

class CharScreenWindow : public StageWindow {};

TEST_F(CharScreenWindow, TheListAndThePopupShowEveryPart) {
  Load(6);
  struct Hero {
    std::int32_t number, level, cards;
  };
  for (const Hero& h : {Hero{12001, 9, 20}, Hero{12002, 3, 1}, Hero{12003, 1, 2}, Hero{12005, 12, 7},
                        Hero{12006, 0, 1}, Hero{12007, 0, 0}, Hero{12008, 2, 0}, Hero{12010, 0, 0}}) {
    SaveDataObject::data->charUpgrade.Set(h.number, h.level);
    SaveDataObject::data->charCollected.Set(h.number, h.cards);
  }
  SaveDataObject::data->charNew.Set(12006, true);
  SaveDataObject::AddGold(5000);
  auto* ui = Object::FindInScenes<CharUIManager>("Canvas/Menu/Panels/CharUI");
  ASSERT_TRUE(ui);
  ui->OnUIEnabled();
  Step(10);
  ExpectPartsDrawnAlike("char-screen.png", {"BgButton", "Text_Level"}, CharacterData::GetAllNum().size());

  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/CharUI/Panel/CharPanel/ImageSelectedChar/ButtonLevelUp"));
  Step(10);
  ExpectPartsDrawnAlike("char-popup.png", {"ItemShadow", "TextLevelUp1", "TextLevelUpMax"}, 1);
}

}  // namespace
