// Fitting a scene laid out for 1080 x 1920 to the real screen and its safe area, once, when the
// fitting components are created.
#include <gtest/gtest.h>

#include "fx/aspect_setter.h"
#include "fx/safe_area.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class ScreenFit : public testsupport::HeadlessWorld {};

TEST_F(ScreenFit, TheFourScreensFitCamerasUiAndGameContents) {
  struct Case {
    std::int32_t width, height;
    float orthoFactor;  // of the orthographic size 5
    float fov;          // from a perspective 60°
    float ui;           // the UI factor (designer: 0.9)
    float contents;     // the contents factor (designer: 1.1)
  };
  // The reference aspect is 1080 / 1920 = 0.5625. At 1080 x 2400 it is 0.45, so the orthographic
  // size grows by 0.5625 / 0.45 = 1.25 and the field of view becomes 2 · atan(1.25 · tan 30°) =
  // 71.635°. At 3:4 the aspect is 0.75: the UI shrinks to 0.5625 / 0.75 = 0.75 and the contents
  // grow by the inverse, 1.333.
  const Case cases[] = {
      {1080, 1920, 1, 60, 0.9f, 1.1f},                    // the reference: nothing changes
      {1080, 2400, 1.25f, 71.6351f, 0.9f, 1.1f},          // narrower: cameras widen, the rest keeps
      {1536, 2048, 0.75f / 0.5625f, 60, 0.75f, 0.75f / 0.5625f},  // 3:4: perspective stays
      {1140, 2000, 1, 60, 0.5625f / 0.57f, 0.57f / 0.5625f},      // 0.57: UI and contents only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);

    auto* ortho = Object::Create("Ortho")->AddComponent<Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 5;
    auto* persp = Object::Create("Persp")->AddComponent<Camera>();
    persp->fieldOfView = 60;
    Object* canvas = CreateUiObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = CreateUiObject("Panel", canvas)->GetComponent<RectTransform>();
    panel->SetAnchoredPosition({100, -200});
    panel->transform().SetLocalScale({1, 2, 1});
    Object* board = Object::Create("Board");
    board->transform().SetLocalScale({2, 2, 1});

    Object* fitter = Object::Create("Fitter");
    // The fit runs once as the component wakes, so the object stays inactive until the lists and
    // factors are filled in.
    fitter->SetActive(false);
    auto* setter = fitter->AddComponent<AspectSetter>();
    setter->cams = {ortho, persp};
    setter->uiObjects = {panel};
    setter->gameContents = {board};
    setter->uiMultiFactor = 0.9f;
    setter->objectMultiFactor = 1.1f;
    fitter->SetActive(true);

    EXPECT_FLOAT_EQ(setter->aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
    EXPECT_NEAR(ortho->orthographicSize, 5 * c.orthoFactor, 1e-4);
    EXPECT_NEAR(persp->fieldOfView, c.fov, 1e-3);
    // The fields are rewritten on the two wider screens only; on the others the designer's 0.9 and
    // 1.1 stay and are what gets applied.
    EXPECT_NEAR(setter->uiMultiFactor, c.ui, 1e-5);
    EXPECT_NEAR(setter->objectMultiFactor, c.contents, 1e-5);
    // The factor multiplies the existing scale and position instead of replacing them: at 3:4 the
    // scale (1, 2, 1) becomes (0.75, 1.5, 0.75) and the position (100, -200) becomes (75, -150).
    Vec3 ps = panel->transform().localScale();
    EXPECT_NEAR(ps.x, c.ui, 1e-5);
    EXPECT_NEAR(ps.y, 2 * c.ui, 1e-5);
    EXPECT_NEAR(ps.z, c.ui, 1e-5);
    EXPECT_NEAR(panel->anchoredPosition().x, 100 * c.ui, 1e-3);
    EXPECT_NEAR(panel->anchoredPosition().y, -200 * c.ui, 1e-3);
    Vec3 bs = board->transform().localScale();
    EXPECT_NEAR(bs.x, 2 * c.contents, 1e-5);
    EXPECT_NEAR(bs.z, c.contents, 1e-5);

    // Once only: a later change of the screen leaves everything where it was fitted.
    Screen::SetSize(1080, 1920);
    EXPECT_NEAR(ortho->orthographicSize, 5 * c.orthoFactor, 1e-4);
    // Removed at once, so the next screen is fitted with new objects that carry no earlier
    // scaling. The panel goes with its canvas.
    for (Object* o : {ortho->object(), persp->object(), canvas, board, fitter}) Object::DestroyImmediate(o);
  }
}

TEST_F(ScreenFit, EmptyListsAndMissingEntriesChangeNothing) {
  Screen::SetSize(1536, 2048);
  Object* fitter = Object::Create("Fitter");
  fitter->SetActive(false);
  auto* setter = fitter->AddComponent<AspectSetter>();
  // Adds an empty handle, as left by an entry nobody filled in; the UI list has no entries at all.
  setter->cams.emplace_back();
  setter->gameContents.emplace_back();
  fitter->SetActive(true);
  // The factor is still worked out from the screen, 0.5625 / 0.75, even with nothing to apply it
  // to.
  EXPECT_FLOAT_EQ(setter->uiMultiFactor, 0.75f);
}

TEST_F(ScreenFit, ASafeAreaBecomesTheRectanglesAnchors) {
  struct Case {
    std::int32_t width, height;
    ScreenRect area;  // none: the whole screen
    Vec2 min, max;
  };
  // Areas are given as x, y, width and height, and the anchors are its edges as shares of the
  // screen. In the second case 96 / 2400 = 0.04 and (96 + 2220) / 2400 = 0.965; in the third 48 /
  // 1536 = 0.03125 and (48 + 1440) / 1536 = 0.96875.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {1080, 2400, {0, 96, 1080, 2220}, {0, 0.04f}, {1, 0.965f}},
      {1536, 2048, {48, 0, 1440, 2048}, {0.03125f, 0}, {0.96875f, 1}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.area);
    Object* panel = CreateUiObject("Safe");
    // Held inactive until the component is on, so that activating the panel is what applies the
    // area.
    panel->SetActive(false);
    panel->AddComponent<SafeArea>();
    panel->SetActive(true);
    auto* rect = panel->GetComponent<RectTransform>();
    EXPECT_NEAR(rect->anchorMin().x, c.min.x, 1e-6) << c.width;
    EXPECT_NEAR(rect->anchorMin().y, c.min.y, 1e-6) << c.width;
    EXPECT_NEAR(rect->anchorMax().x, c.max.x, 1e-6) << c.width;
    EXPECT_NEAR(rect->anchorMax().y, c.max.y, 1e-6) << c.width;
    Object::DestroyImmediate(panel);
  }
  Screen::Reset();
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 1920})) << "the whole window unless set";
}

TEST_F(ScreenFit, ASafeAreaWithoutARectangleIsReported) {
  // A plain object has no RectTransform, unlike one from CreateUiObject, so there are no anchors
  // to set; the message names the object.
  Object* o = Object::Create("NoRect");
  o->AddComponent<SafeArea>();
  EXPECT_TRUE(log->Contains("SafeArea on NoRect"));
}

}  // namespace
