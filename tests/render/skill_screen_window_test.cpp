// The skill screen in a real window (run by with_xvfb.sh): the list with the equipped board,
// then a skill's popup with its preview playing. Screenshots: build/skill-screen.png and
// build/skill-popup.png.
#include <string>

#include "core/save_data_object.h"
#include "platform/video/video_player.h"
#include "screens/skill_ui_manager.h"
#include "tests/render/stage_window.h"

using namespace platform;

namespace {

constexpr const char* kHolder = "Canvas/Menu/Panels/SkillUI";

class SkillScreenWindow : public StageWindow {};

TEST_F(SkillScreenWindow, TheListAndAPopupWithItsPreviewPlaying) {
  Load(20);
  // A few skills at each tier, one with cards for several levels, one not owned with its first
  // level's cards, a new one.
  auto own = [](std::int32_t number, std::int32_t level, std::int32_t cards) {
    SaveDataObject::data->skillUpgrade.Set(number, level);
    SaveDataObject::data->skillCollected.Set(number, cards);
  };
  own(11001, 12, 3);
  own(11002, 35, 20);
  own(11003, 64, 5);
  own(11004, 0, 2);
  own(11005, 3, 13);
  own(11007, 1, 1);
  SaveDataObject::AddSkillCollected(11006, 1);
  auto* screen = Object::FindInScenes<SkillUIManager>(kHolder);
  ASSERT_TRUE(screen);
  screen->OnUIEnabled();
  StepSeconds(0.3);
  ExpectPartsDrawnAlike("skill-screen.png", {"SlotRed", "SlotBlu", "SlotYel", "SkillPanel"}, 1);

  const std::string list = std::string(kHolder) + "/Panel/SkillPanel/View/Content/SkillButton";
  ASSERT_TRUE(testsupport::PressButton(list + "11005"));
  StepSeconds(0.8);
  auto* video = screen->skillVideo.get();
  ASSERT_TRUE(video && video->isPlaying());
  EXPECT_GT(video->frame(), 0);
  ExpectPartsDrawnAlike("skill-popup.png", {"Top", "VideoScreen", "ButtonLevelUp", "ButtonEquip"}, 1);
}

}  // namespace
