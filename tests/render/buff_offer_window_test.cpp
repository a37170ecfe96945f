// The buff offer over the battle in a real window (run by with_xvfb.sh): stage 7 started, its
// second wave's offer open. The window's screenshot (build/buff-offer.png) shows each card and
// the take-all button where the draw list puts them, as the software painter draws them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "platform/services/ad_network.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/surface_painter.h"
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
    RenderSystem::SetBackend(nullptr);
    window_.reset();
    StageScene::TearDown();
  }
  std::unique_ptr<SdlWindow> window_;
};

TEST_F(BuffOfferWindow, TheOfferShowsItsCardsOverTheBattle) {
  std::string error;
  window_ = SdlWindow::Open(WindowOptions{}, error);
  ASSERT_TRUE(window_) << error;
  const Vec2 screen = window_->drawableSize();
  RenderSystem::SetScreenSize(screen);
  RenderSystem::SetBackend(window_.get());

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
  SDL_Surface* loaded = IMG_Load(out.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  auto lit = [shot](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, shot->h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, shot->w); ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x], shot->format, &r, &g, &b);
        if (r + g + b > 60) ++n;
      }
    return n;
  };
  for (const char* part : {"ImageBuff", "TextName"}) {
    const auto items = RenderSystem::lastFrame().From(part);
    ASSERT_EQ(items.size(), 3u) << part;
    for (const DrawItem* item : items) {
      const int x0 = static_cast<int>(item->center.x - item->size.x / 2), x1 = static_cast<int>(item->center.x + item->size.x / 2);
      const int y0 = static_cast<int>(item->center.y - item->size.y / 2), y1 = static_cast<int>(item->center.y + item->size.y / 2);
      const int want = reference.Lit(std::max(x0, 0), std::max(y0, 0), std::min(x1, shot->w), std::min(y1, shot->h));
      EXPECT_GT(want, 100) << part;
      EXPECT_NEAR(lit(x0, y0, x1, y1), want, want * 0.1) << part;
    }
  }
  SDL_FreeSurface(shot);
}

}  // namespace
