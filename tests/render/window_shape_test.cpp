// The game in windows of other shapes than the 9:16 it is laid out for (run by with_xvfb.sh):
// opened at that shape, or opened at 9:16 and then resized to it by the user. The shop's buttons,
// the hero, the enemy and every circle stay inside the window, and a link dragged with the
// window's own mouse events over the circles is taken.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/window_event.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "tests/battle/stage_player.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/drawn_items.h"
#include "tests/render/game_window.h"

using namespace platform;

namespace {

struct Shape {
  int width, height;
  bool resized;  // opened at 9:16, then resized; else opened at this size
};

std::string Describe(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
         (info.param.resized ? "Resized" : "Opened");
}

class WindowShape : public stagetest::StageScene, public testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    StageScene::SetUp();
    RenderSystem::Install();
    WindowOptions options;
    if (!GetParam().resized) {
      options.width = GetParam().width;
      options.height = GetParam().height;
    }
    std::string error;
    ASSERT_TRUE(window_.Open(error, options)) << error;
  }
  void TearDown() override {
    window_.Close();
    StageScene::TearDown();
  }

  // Hands the window's pending events to the game, as the desktop loop does every frame.
  void Pump(int waitMs = 0) {
    for (const WindowEvent& e : window_->PollEvents(waitMs)) ApplyWindowEvent(e);
  }
  // The user drags the window's border to the test's size; true once the window reports it.
  bool ResizeWindow() {
    window_->Resize(GetParam().width, GetParam().height);
    for (int tries = 0; tries < 200; ++tries)
      for (const WindowEvent& e : window_->PollEvents(10)) {
        ApplyWindowEvent(e);
        if (e.kind == WindowEvent::Kind::Resized &&
            window_->windowPixels() == Vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)))
          return true;
      }
    return false;
  }
  // A mouse event at a window pixel, through the window's event queue, then one frame.
  void Mouse(Uint32 type, Vec2 windowPixel) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(windowPixel.x);
      e.motion.y = static_cast<Sint32>(windowPixel.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(windowPixel.x);
      e.button.y = static_cast<Sint32>(windowPixel.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Pump();
    Step();
  }
  // The window pixel over a screen point (screen points run up from the bottom).
  Vec2 WindowPixel(Vec2 screen) const {
    return window_->screenOrigin() + Vec2{screen.x, static_cast<float>(Screen::height()) - screen.y};
  }
  void Click(const std::string& path) {
    auto* rt = Object::FindInScenes<RectTransform>(path);
    ASSERT_TRUE(rt) << path;
    const Vec2 at = WindowPixel(rt->ScreenRect().center());
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
  }

  // The screen lies inside the window, and `box` (screen pixels, y up) inside the screen.
  void ExpectInsideTheWindow(UiRect box, const std::string& what) const {
    const Vec2 origin = window_->screenOrigin(), screen = window_->screenSize(), window = window_->windowPixels();
    EXPECT_GE(origin.x, 0);
    EXPECT_GE(origin.y, 0);
    EXPECT_LE(origin.x + screen.x, window.x);
    EXPECT_LE(origin.y + screen.y, window.y);
    EXPECT_GE(box.x, -0.5f) << what;
    EXPECT_GE(box.y, -0.5f) << what;
    EXPECT_LE(box.xMax(), screen.x + 0.5f) << what;
    EXPECT_LE(box.yMax(), screen.y + 0.5f) << what;
  }
  // What every renderer under `root` draws through `camera` lies inside the camera's part of
  // the window (the world items use pixels from the screen's top-left corner).
  void ExpectDrawnInside(Object* root, const char* camera, const std::string& what) const {
    auto* cam = Object::FindInScenes<Camera>(camera);
    ASSERT_TRUE(cam && root) << what;
    const RenderView view = RenderSystem::ViewOf(*cam);
    const std::vector<DrawItem> items = rendertest::DrawnItems(root, view);
    ASSERT_FALSE(items.empty()) << what;
    for (const DrawItem& item : items) {
      rendertest::PixelBox box;
      box.Add(item);
      EXPECT_GE(box.lo.x, view.viewportMin.x - 0.5f) << what << " " << item.source;
      EXPECT_GE(box.lo.y, view.viewportMin.y - 0.5f) << what << " " << item.source;
      EXPECT_LE(box.hi.x, view.viewportMax.x + 0.5f) << what << " " << item.source;
      EXPECT_LE(box.hi.y, view.viewportMax.y + 0.5f) << what << " " << item.source;
    }
    ExpectInsideTheWindow(UiRect::FromMinMax(view.viewportMin, view.viewportMax), what);
  }

  GameWindow window_;
};

TEST_P(WindowShape, TheShopTheFightersAndTheBoardStayInsideAndALinkIsTaken) {
  Load(11);
  ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  ASSERT_TRUE(PlayAndReturnToTheMenu());  // the menu shows what stage 11 unlocks
  if (GetParam().resized) {
    ASSERT_TRUE(ResizeWindow());
  }
  Step(2);

  // The shop, the menu's tallest panel: every button of it inside the window.
  Click("Canvas/Menu/MenuBar/MenuShop");
  Step(2);
  auto buttons = Object::FindInScenes("Canvas/Menu/Panels/ShopUI/Panel");
  ASSERT_TRUE(buttons && buttons->activeInHierarchy());
  for (Button* b : buttons->GetComponentsInChildren<Button>())
    ExpectInsideTheWindow(b->object()->GetComponent<RectTransform>()->ScreenRect(), b->object()->name());
  Click("Canvas/Menu/MenuBar/MenuPlay");
  Step(2);

  Click("Canvas/Menu/StartButton");
  ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 3));
  StepSeconds(1.0);  // the pile settles
  ExpectDrawnInside(Object::FindInScenes("Hero"), "CameraRig/BattleCamera", "the hero");
  ExpectDrawnInside(Object::FindInScenes("Enemy"), "CameraRig/BattleCamera", "the enemy");
  CircleManager* board = StageController::GetCircleManager();
  for (const auto& circle : board->circles) ExpectDrawnInside(circle.get(), "BoardCamera2D", "a circle");

  const std::vector<Object*> group = stagetest::StagePlayer::LinkPath(*board);
  ASSERT_GE(group.size(), 3u);
  auto pixel = [&](Object* o) {
    const Vec3 s = board->cam->WorldToScreenPoint(o->transform().position());
    return WindowPixel({s.x, s.y});
  };
  Mouse(SDL_MOUSEBUTTONDOWN, pixel(group.front()));
  for (std::size_t i = 1; i < group.size(); ++i) Mouse(SDL_MOUSEMOTION, pixel(group[i]));
  Mouse(SDL_MOUSEBUTTONUP, pixel(group.back()));
  EXPECT_FALSE(StageController::IsPlayerInput()) << "the link was not taken";
  for (Object* o : group)
    EXPECT_EQ(std::count_if(board->circles.begin(), board->circles.end(), [&](const auto& h) { return h.get() == o; }), 0)
        << "a linked circle is still on the board";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShape,
                         testing::Values(Shape{360, 1000, false}, Shape{360, 1000, true}, Shape{800, 700, false},
                                         Shape{800, 700, true}),
                         Describe);

}  // namespace
