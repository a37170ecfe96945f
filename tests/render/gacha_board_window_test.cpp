// A revealed hero board in a real window (run by with_xvfb.sh): a ten-draw batch, its chest
// opened and every card shown. The window's screenshot (build/gacha-board.png) shows each card
// where the draw list puts it, as the software painter draws it.
#include "core/table_random.h"
#include "screens/gacha_char_ui_manager.h"
#include "tests/render/stage_window.h"

using namespace platform;

namespace {

class GachaBoardWindow : public StageWindow {};

TEST_F(GachaBoardWindow, ARevealedBoardShowsItsCards) {
  Load(12);
  // Heroes 12001 to 12006 in turn: six cards, two rows.
  std::int32_t next = 0;
  const std::int32_t rolls[] = {1, 300, 600, 900, 1200, 1350, 1, 300, 1, 1200};
  TableRandom::SetIntRange([&](std::int32_t, std::int32_t) { return rolls[next++ % 10]; });
  auto* board = Object::FindInScenes<GachaCharUIManager>("Canvas/Menu/Overlays/GachaCharUI");
  ASSERT_TRUE(board);
  board->CharGachaButtonPush01(10);
  StepSeconds(7.5);
  ASSERT_TRUE(Object::FindInScenes("Canvas/Menu/Overlays/GachaCharUI/Board/ResetButton")->activeInHierarchy());
  ExpectPartsDrawnAlike("gacha-board.png", {"ImageCard"}, 6);
}

}  // namespace
