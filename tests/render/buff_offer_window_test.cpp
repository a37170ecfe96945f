// The buff offer over the battle in a real window (run by with_xvfb.sh): stage 7 started, its
// second wave's offer open. The window's screenshot (build/buff-offer.png) shows each card and
// the take-all button where the draw list puts them, as the software painter draws them.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "platform/services/ad_network.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"
#include "tests/support/local_ad_service.h"

using namespace platform;

namespace {

class BuffOfferWindow : public stagetest::StageScene {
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

TEST_F(BuffOfferWindow, TheOfferShowsItsCardsOverTheBattle) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  const Vec2 screen = window_->drawableSize();

  testsupport::CreateLocalAdService();
  Load(7);
  ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  // The first enemy falls and the second wave's enemy comes: the offer opens.
  stage_->gameState = GameState::EnemyTurn;
  enemy_->myChar->hpNow = 0;
  enemy_->StartTurn();
  StepSeconds(1.0);
  ASSERT_TRUE(Object::FindInScenes("Canvas/BuffSelect/Panel")->activeInHierarchy());

  const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / "buff-offer.png";
  window_->RequestScreenshot(out.string());
  Step();
  ASSERT_TRUE(window_->screenshotTaken() && window_->screenshotOk());

  SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
  reference.Draw(RenderSystem::lastFrame());
  WindowShot shot(out.string());
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  for (const char* part : {"ImageBuff", "TextName"}) {
    const auto items = RenderSystem::lastFrame().From(part);
    ASSERT_EQ(items.size(), 3u) << part;
    for (const DrawItem* item : items) shot.ExpectDrawnAlike(reference, *item, 100, part);
  }
}

}  // namespace
