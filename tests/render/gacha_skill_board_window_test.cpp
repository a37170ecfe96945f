// The skill reveal board in a real window (run by with_xvfb.sh): the skill screen with its
// ten-draw button (build/gacha-skill-screen.png), then the revealed board (build/gacha-skill-board.png),
// each card and the board's button drawn where the draw list puts them.
#include "core/table_random.h"
#include "screens/skill_ui_manager.h"
#include "tests/render/stage_window.h"
#include "tests/support/ui_driver.h"

using namespace platform;

namespace {

class GachaSkillBoardWindow : public StageWindow {};

TEST_F(GachaSkillBoardWindow, TheSkillScreensDrawButtonOpensARevealedBoard) {
  Load(20);
  auto* screen = Object::FindInScenes<SkillUIManager>("Canvas/Menu/Panels/SkillUI");
  ASSERT_TRUE(screen);
  screen->OnUIEnabled();
  StepSeconds(0.5);
  ExpectPartsDrawnAlike("gacha-skill-screen.png", {"ButtonGachaTest"}, 1);

  // Every roll in turn from the first: the first skills of the table, one card each.
  std::int32_t next = 0;
  TableRandom::SetIntRange([&](std::int32_t min, std::int32_t) { return min + 100 * (next++ % 6); });
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/SkillUI/Panel/ButtonGachaTest"));
  StepSeconds(5.6);
  ExpectPartsDrawnAlike("gacha-skill-board.png", {"ImageBorder"}, 6);
}

}  // namespace
