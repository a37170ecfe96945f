// A burst of flying gold icons over the battle scene's menu in a real window (run by
// with_xvfb.sh), caught mid-flight: the screenshot (build/fly-icons.png) shows every icon where
// the draw list puts it, as the software painter draws it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/util.h"
#include "fx/resource_fly_effect.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

class FlyIconsWindow : public stagetest::StageScene {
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

TEST_F(FlyIconsWindow, ABurstMidFlightShowsEveryIcon) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  const Vec2 screen = window_->drawableSize();
  Load(1);
  Step(10);

  auto* source = Object::FindInScenes<RectTransform>("Canvas/Menu/StartButton");
  ASSERT_TRUE(source);
  ResourceFlyEffect::PlayGold(source, 500);
  StepSeconds(0.3 + 0.2);  // held, then a third of the way
  ASSERT_EQ(ResourceFlyEffect::Find()->activeFlights().size(), 20u);

  const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / "fly-icons.png";
  window_->RequestScreenshot(out.string());
  Step();
  ASSERT_TRUE(window_->screenshotTaken() && window_->screenshotOk());

  SurfacePainter reference(static_cast<int>(screen.x), static_cast<int>(screen.y));
  reference.Draw(RenderSystem::lastFrame());
  WindowShot shot(out.string());
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  int drawn = 0;
  for (int i = 1; i <= ResourceFlyEffect::kMaxIcons; ++i) {
    const std::string name = "Resources" + Util::GetTwoDigits(i);
    for (const DrawItem* item : RenderSystem::lastFrame().From(name)) {
      shot.ExpectDrawnAlike(reference, *item, 100, name);
      ++drawn;
    }
  }
  EXPECT_EQ(drawn, 20);
}

}  // namespace
