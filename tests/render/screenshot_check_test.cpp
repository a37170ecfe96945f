// Reads the window's screenshot of the RenderCheck scene (written under a private X server by
// run_under_xvfb.sh) and checks that each part shows where the same scene's draw list puts it.
// Without LINKBATTLE_SCREENSHOT there is nothing to check.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cmath>

#include "platform/assets/scene_asset.h"
#include "platform/core/scene.h"
#include "tests/render/render_fixture.h"

using namespace platform;

namespace {

class Screenshot : public RenderWorld {
 protected:
  void SetUp() override {
    const char* file = std::getenv("LINKBATTLE_SCREENSHOT");
    if (!file) GTEST_SKIP() << "run by tests/render/run_under_xvfb.sh";
    RenderWorld::SetUp();
    surface_ = IMG_Load(file);
    ASSERT_NE(surface_, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface_);
    surface_ = argb;
    ASSERT_NE(surface_, nullptr);
    // The same scene, headless, at the window's size.
    RenderSystem::SetScreenSize({static_cast<float>(surface_->w), static_cast<float>(surface_->h)});
    RegisterSceneFiles();
    ASSERT_TRUE(SceneManager::LoadSceneNow("RenderCheck"));
    Step(300);
  }
  void TearDown() override {
    if (surface_) SDL_FreeSurface(surface_);
    RenderWorld::TearDown();
  }

  SDL_Color At(Vec2 p) const {
    int x = std::clamp(static_cast<int>(p.x), 0, surface_->w - 1);
    int y = std::clamp(static_cast<int>(p.y), 0, surface_->h - 1);
    Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  static bool Near(SDL_Color c, Color want, int tolerance = 40) {
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(c.r - ch(want.r)) <= tolerance && std::abs(c.g - ch(want.g)) <= tolerance &&
           std::abs(c.b - ch(want.b)) <= tolerance;
  }
  const DrawItem& Only(const std::string& name) {
    auto found = frame().From(name);
    EXPECT_EQ(found.size(), 1u) << name;
    static DrawItem none;
    return found.empty() ? none : *found.front();
  }
  // Pixels in the box around `center` that differ from `background`.
  int Differing(Vec2 center, Vec2 half, Color background) const {
    int n = 0;
    for (int y = static_cast<int>(center.y - half.y); y < static_cast<int>(center.y + half.y); ++y)
      for (int x = static_cast<int>(center.x - half.x); x < static_cast<int>(center.x + half.x); ++x)
        if (!Near(At({static_cast<float>(x), static_cast<float>(y)}), background, 24)) ++n;
    return n;
  }

  SDL_Surface* surface_ = nullptr;
};

}  // namespace

TEST_F(Screenshot, EachPartShowsWhereTheDrawListPutsIt) {
  const Color battleSky = {0x1A / 255.f, 0x2A / 255.f, 0x4A / 255.f, 1};
  const Color boardFloor = {0x30 / 255.f, 0x30 / 255.f, 0x30 / 255.f, 1};
  const float w = static_cast<float>(surface_->w), h = static_cast<float>(surface_->h);
  EXPECT_LT(std::abs(w / h - 9.f / 16.f), 0.02f) << "a 9:16 portrait window, " << w << " x " << h;

  // Backgrounds: the battle camera above, the board camera (drawn later) over the lower 40 %.
  EXPECT_TRUE(Near(At({4, 4}), battleSky, 8));
  EXPECT_TRUE(Near(At({4, h - 4}), boardFloor, 8));

  // Solid parts: their colour at their centre.
  for (const char* name : {"RedSphere", "GreenBox", "YellowCapsule", "UiImage"}) {
    const DrawItem& item = Only(name);
    EXPECT_TRUE(Near(At(item.center), item.color)) << name << " at " << item.center.x << "," << item.center.y;
    EXPECT_GT(item.size.x, 20) << name;
  }
  const DrawItem& line = Only("Line");
  ASSERT_EQ(line.points.size(), 2u);
  Vec2 mid = (line.points[0] + line.points[1]) * 0.5f;
  EXPECT_TRUE(Near(At(mid), Color::Lerp(line.color, line.endColor, 0.5f))) << "line middle";
  EXPECT_TRUE(Near(At(line.points[0] + Vec2{10, -line.widths[0] * 2}), battleSky, 8)) << "beside the line";

  // Board sprites: the tile is drawn over the circle (higher sorting order) where they overlap.
  const DrawItem& circle = Only("BoardCircle");
  const DrawItem& tile = Only("BoardTile");
  EXPECT_TRUE(Near(At(circle.center - Vec2{circle.size.x * 0.3f, 0}), circle.color)) << "circle body";
  EXPECT_TRUE(Near(At(tile.center + Vec2{tile.size.x * 0.3f, 0}), tile.color)) << "tile body";
  EXPECT_TRUE(Near(At(tile.center - Vec2{tile.size.x * 0.4f, 0}), tile.color)) << "the tile covers the circle";
  const DrawItem& number = Only("CountCircle");
  EXPECT_TRUE(number.imagePath.ends_with("Sprites/CircleNums/CircleNum03.png")) << number.imagePath;
  EXPECT_GT(Differing(number.center, number.size * 0.25f, circle.color), 30) << "the number on the circle";
  EXPECT_GT(circle.center.y, h * 0.6f) << "inside the board's viewport";

  // Text: glyph pixels around the title and the UI label.
  const DrawItem& title = Only("Title");
  EXPECT_GT(Differing(title.center, {title.fontPixels * 3, title.fontPixels * 0.6f}, battleSky), 200) << "title";
  const DrawItem& label = Only("UiLabel");
  EXPECT_GT(Differing(label.center, label.size * 0.5f, battleSky), 200) << "UI label";

  // Hidden layer and inactive object: in neither the list nor the picture.
  EXPECT_TRUE(frame().From("HiddenSphere").empty());
  EXPECT_TRUE(frame().From("InactiveBox").empty());
  int magenta = 0;
  for (int y = 0; y < surface_->h; y += 2)
    for (int x = 0; x < surface_->w; x += 2)
      if (Near(At({static_cast<float>(x), static_cast<float>(y)}), {1, 0, 1, 1}, 60)) ++magenta;
  EXPECT_EQ(magenta, 0);
}
