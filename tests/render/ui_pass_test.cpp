// The UI canvas and the immediate-mode GUI in the frame's draw list: after the world, the GUI
// last, in top-left pixels.
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/render/render_fixture.h"

using namespace platform;

namespace {

// Checks how canvas elements and immediate-mode labels are recorded in a frame's draw list. Small
// components issue their labels from OnGui, while canvas elements are objects with an image or
// text component under a Canvas. A Step records the frame, and the assertions then find its items
// by the name of the object they came from, so each scene has to be complete before its Step.
class GuiLabel : public Component {
 protected:
  void OnGui() override { Gui::LabelAt({10, 20, 200, 30}, "FPS 60"); }
};

}  // namespace

TEST_F(RenderWorld, CanvasThenGuiInTopLeftPixels) {
  RenderSystem::SetScreenSize({540, 960});
  Object* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* rt = CreateUiObject("Panel", canvas)->GetComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({200, 100});     // canvas units: 540 px / 1080 units = 0.5 px each
  rt->SetAnchoredPosition({0, 0});  // lower-left corner of the screen
  rt->object()->AddComponent<Image>()->SetColor({1, 0, 0, 1});
  auto* label = CreateUiObject("Label", canvas);
  // The closing tag ends the green run, so one label gives two spans: the syllable in green, then
  // the B.
  label->AddComponent<Text>()->SetText("<color=#00FF00>가</color>B");
  Object::Create("Gui")->AddComponent<GuiLabel>();
  Step();

  int panel = IndexOf("Panel"), text = IndexOf("Label"), gui = IndexOf("Gui");
  // IndexOf gives -1 for an object that drew nothing. Stopping here keeps that value from being
  // cast to size_t and used as an index below.
  ASSERT_GE(panel, 0);
  ASSERT_GE(text, 0);
  ASSERT_GE(gui, 0);
  EXPECT_LT(panel, text) << "hierarchy order inside the canvas";
  EXPECT_LT(text, gui) << "the GUI draws over the canvas";
  const DrawItem& p = frame().items[static_cast<size_t>(panel)];
  EXPECT_EQ(p.pass, DrawPass::Canvas);
  // 200 x 100 units at 0.5 px make a box of 100 x 50 px. Its lower-left corner is pixel (0, 960)
  // and y runs down, so its centre is (50, 935).
  EXPECT_NEAR(p.center.x, 50, 0.5f);
  EXPECT_NEAR(p.center.y, 960 - 25, 0.5f) << "a rect at the bottom of the UI is at the bottom of the window";
  EXPECT_NEAR(p.size.x, 100, 0.5f);
  const DrawItem& t = frame().items[static_cast<size_t>(text)];
  ASSERT_EQ(t.spans.size(), 2u);
  EXPECT_EQ(t.spans[0].text, "가");
  EXPECT_EQ(t.spans[0].color, (Color{0, 1, 0, 1}));
  const DrawItem& g = frame().items[static_cast<size_t>(gui)];
  EXPECT_EQ(g.pass, DrawPass::Gui);
  EXPECT_EQ(g.text, "FPS 60");
  // GUI rectangles are already in pixels and skip the canvas scale: top 20 plus half of height 30
  // is 35.
  EXPECT_NEAR(g.center.y, 35, 0.5f);
}

TEST_F(RenderWorld, InlineSpritesShowTheirPictureOrADotInTheTextsColour) {
  RenderSystem::SetScreenSize({540, 960});
  Object* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = CreateUiObject("Label", canvas);
  // Both sprites sit inside the colour tag, so the one without a picture can show that its dot
  // takes the surrounding colour.
  label->AddComponent<Text>()->SetText("<color=#00FF00><sprite name=Hp><sprite name=NoSuchIcon></color>");
  Step();
  const int text = IndexOf("Label");
  ASSERT_GE(text, 0);
  const DrawItem& t = frame().items[static_cast<size_t>(text)];
  ASSERT_EQ(t.spans.size(), 2u);
  EXPECT_TRUE(t.spans[0].imageFile.ends_with("Sprites/Inline/Hp.png")) << t.spans[0].imageFile;
  EXPECT_EQ(t.spans[1].text, "\u25CF") << "a sprite without a picture stands as a dot";
  EXPECT_TRUE(t.spans[1].imageFile.empty());
  EXPECT_EQ(t.spans[1].color, (Color{0, 1, 0, 1}));
}

namespace {

class GuiLines : public Component {
 protected:
  void OnGui() override { Gui::LabelAt({10, 10, 200, 150}, "ab\tc\nd\t\u00e9\tx"); }
};

}  // namespace

TEST_F(RenderWorld, GuiLabelsBreakAtLineFeedsAndRunTabsToTheNextStop) {
  Object::Create("Gui")->AddComponent<GuiLines>();
  Step();
  const auto items = frame().From("Gui");
  ASSERT_EQ(items.size(), 1u);
  const auto& spans = items[0]->spans;
  // The line feed has a span of its own between the two lines of text.
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, "ab  c");
  EXPECT_TRUE(spans[1].lineBreak);
  EXPECT_EQ(spans[2].text, "d   \u00e9   x") << "stops every 4 characters, not bytes";
}

TEST_F(RenderWorld, HiddenUiDrawsNothing) {
  Object* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* hidden = CreateUiObject("Hidden", canvas);
  hidden->AddComponent<Image>();
  // Three separate reasons to draw nothing: an inactive object, a disabled component on an active
  // object, and a zero scale on text that is otherwise enabled.
  hidden->SetActive(false);
  auto* off = CreateUiObject("Off", canvas);
  off->AddComponent<Image>()->SetEnabled(false);
  auto* shrunk = CreateUiObject("Shrunk", canvas);
  shrunk->AddComponent<Text>()->SetText("COMBO");
  shrunk->transform().SetLocalScale({0, 0, 1});
  Step();
  EXPECT_EQ(IndexOf("Hidden"), -1);
  EXPECT_EQ(IndexOf("Off"), -1);
  EXPECT_EQ(IndexOf("Shrunk"), -1) << "text scaled to nothing leaves no speck";
}
