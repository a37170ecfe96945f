// The skill previews playing in a real window (run by with_xvfb.sh): the VideoCheck scene, every
// clip 0.83 s in. The window's screenshot (build/video-check.png) shows each clip's frame where
// the draw list puts it, as the software painter draws the same frame.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/video/video_player.h"
#include "tests/render/game_window.h"
#include "tests/render/render_fixture.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

class VideoWindow : public RenderWorld {
 protected:
  void SetUp() override {
    // The skip returns before the base set-up runs, and googletest still calls TearDown
    // afterwards, so Close also runs on a window that was not opened.
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    RenderWorld::SetUp();
  }
  void TearDown() override {
    window_.Close();
    RenderWorld::TearDown();
  }
  GameWindow window_;
};

// Average colour of a region, each channel on the 0 to 255 scale.
struct Mean {
  double r = 0, g = 0, b = 0;
};

// `at` is any callable from (x, y) to SDL_Color, so the same averaging reads both the screenshot
// and the software painter's surface. The right and bottom edges are excluded.
template <class PixelAt>
Mean MeanOver(int x0, int y0, int x1, int y1, PixelAt at) {
  Mean m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      SDL_Color c = at(x, y);
      m.r += c.r;
      m.g += c.g;
      m.b += c.b;
    }
  // An empty rectangle leaves the mean at black instead of dividing by zero.
  if (n > 0) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

TEST_F(VideoWindow, EveryPreviewShowsItsFrameMidPlay) {
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;
  RegisterSceneFiles();
  ASSERT_TRUE(SceneManager::LoadSceneNow("VideoCheck"));
  Step(50);  // 0.83 s: frame 12 of every clip

  // The captured frame is stepped through this callback, after the 50 steps above, and the clips
  // must still be on frame 12 then.
  const auto frame = window_.Capture("video-check.png", [this] { Step(); });
  ASSERT_TRUE(frame);
  const WindowShot& shot = frame->shot;
  const SurfacePainter& reference = frame->reference;

  const auto pictures = RenderSystem::lastFrame().From("Picture");
  ASSERT_EQ(pictures.size(), 14u);
  for (const DrawItem* item : pictures) {
    // Without this check, a clip with no pixels could be blank in both pictures and still compare
    // equal.
    ASSERT_TRUE(item->pixels && !item->pixels->empty());
    const int x0 = static_cast<int>(item->center.x - item->size.x / 2), x1 = static_cast<int>(item->center.x + item->size.x / 2);
    const int y0 = static_cast<int>(item->center.y - item->size.y / 2), y1 = static_cast<int>(item->center.y + item->size.y / 2);
    // Averages over the whole picture are compared, not single pixels, so small differences in how
    // the two renderers scale an image do not fail the test.
    const Mean got = MeanOver(x0, y0, x1, y1, [&](int x, int y) { return shot.Pixel(x, y); });
    const Mean want = MeanOver(x0, y0, x1, y1, [&](int x, int y) { return reference.Pixel(x, y); });
    EXPECT_NEAR(got.r, want.r, 4);
    EXPECT_NEAR(got.g, want.g, 4);
    EXPECT_NEAR(got.b, want.b, 4);
  }
  for (auto* player : Object::FindInScenes("Canvas")->GetComponentsInChildren<VideoPlayer>()) {
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 12);
  }

  // Skill01's red beam, where the clip draws it (picture pixels 90..120 across, 68..70 down).
  const DrawItem* first = pictures.front();
  // Window pixels per clip pixel, for a clip of 192 x 128. A picture drawn 384 wide gives sx = 2,
  // and the beam is then sought from left + 180 to left + 240.
  const float sx = first->size.x / 192, sy = first->size.y / 128;
  const float left = first->center.x - first->size.x / 2, top = first->center.y - first->size.y / 2;
  // This reads the window's shot against fixed colours, not against the reference, so it also
  // catches an error that both drawings share, such as swapped red and blue.
  const Mean beam = MeanOver(static_cast<int>(left + 90 * sx), static_cast<int>(top + 68 * sy),
                             static_cast<int>(left + 120 * sx), static_cast<int>(top + 70 * sy),
                             [&](int x, int y) { return shot.Pixel(x, y); });
  EXPECT_GT(beam.r, 170);
  EXPECT_LT(beam.g, 110);
  EXPECT_LT(beam.b, 110);
}

}  // namespace
