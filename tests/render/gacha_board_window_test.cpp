// A revealed hero board in a real window (run by with_xvfb.sh): a ten-draw batch, its chest
// opened and every card shown. The window's screenshot (build/gacha-board.png) shows each card
// and the board's button where the draw list puts them, as the software painter draws them.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/table_random.h"
#include "platform/core/random.h"
#include "platform/render/render_system.h"
#include "screens/gacha_char_ui_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

class GachaBoardWindow : public stagetest::StageScene {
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
  GameWindow window_;
};

TEST_F(GachaBoardWindow, ARevealedBoardShowsItsCardsAndItsButton) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  const Vec2 screen = window_->drawableSize();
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

  const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / "gacha-board.png";
  window_->RequestScreenshot(out.string());
  Step();
  ASSERT_TRUE(window_->screenshotTaken() && window_->screenshotOk());

  SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
  reference.Draw(RenderSystem::lastFrame());
  WindowShot shot(out.string());
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  const auto cards = RenderSystem::lastFrame().From("ImageCard");
  ASSERT_EQ(cards.size(), 6u);
  for (const DrawItem* item : cards) shot.ExpectDrawnAlike(reference, *item, 100, "ImageCard");
  const auto button = RenderSystem::lastFrame().From("ResetButton");
  ASSERT_FALSE(button.empty());
  shot.ExpectDrawnAlike(reference, *button.front(), 100, "ResetButton");
}

}  // namespace
