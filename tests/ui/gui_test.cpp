#include <gtest/gtest.h>

#include "platform/ui/gui.h"
#include "platform/ui/ui_input.h"
#include "platform/input/screen.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

// A small panel: a scaled area with a label, a button and a row of two buttons.
class Panel : public Component {
 public:
  float scale = 1;
  int loads = 0, shows = 0, inits = 0;
  std::int32_t textSizeSeen = 0;

 protected:
  void OnGui() override {
    GuiMatrix saved = Gui::matrix();
    std::int32_t savedSize = Gui::styles().label.textSize;
    Gui::SetMatrix(GuiMatrix::Scale(scale, scale));
    Gui::styles().label.textSize = 22;
    GuiStyle button = Gui::styles().button;
    button.textSize = 22;
    button.fixedHeight = 56;
    Gui::BeginArea({12, 12, 520, 700}, Gui::styles().box);
    Gui::Label("Init: NOT STARTED");
    textSizeSeen = Gui::styles().label.textSize;
    if (Gui::Button("Init", button)) ++inits;
    Gui::Space(8);
    Gui::BeginRow();
    if (Gui::Button("Load", button)) ++loads;
    if (Gui::Button("Show", button)) ++shows;
    Gui::EndRow();
    Gui::EndArea();
    Gui::styles().label.textSize = savedSize;
    Gui::SetMatrix(saved);
  }
};

class ImmediateGui : public UiWorld {
 protected:
  const GuiCommand* Find(const std::string& text) {
    for (auto& c : Gui::commands())
      if (c.text == text) return &c;
    return nullptr;
  }
  // Clicks the centre of a command's rect (GUI rects are top-left based; input is bottom-left).
  void ClickOn(const GuiCommand& c) {
    Vec2 p{c.rect.x + c.rect.width / 2, Screen::size().y - (c.rect.y + c.rect.height / 2)};
    UiInput::PointerDown(p);
    UiInput::PointerUp(p);
  }
};

TEST_F(ImmediateGui, OneClickReadsTrueInExactlyOnePass) {
  auto* panel = Object::Create("Panel")->AddComponent<Panel>();
  Step();
  const GuiCommand* init = Find("Init");
  ASSERT_NE(init, nullptr);
  ClickOn(*init);
  Step(3);
  EXPECT_EQ(panel->inits, 1);
  EXPECT_EQ(panel->loads + panel->shows, 0);
  // Buttons in a row share the width; each one is hit on its own half.
  const GuiCommand* show = Find("Show");
  ASSERT_NE(show, nullptr);
  ClickOn(*show);
  Step(2);
  EXPECT_EQ(panel->shows, 1);
  EXPECT_EQ(panel->loads, 0);
  EXPECT_EQ(panel->inits, 1);
}

TEST_F(ImmediateGui, MatrixScalesRectsAndTextAndStylesAreRestored) {
  auto* panel = Object::Create("Panel")->AddComponent<Panel>();
  panel->scale = 1.5f;
  Step();
  const GuiCommand* init = Find("Init");
  ASSERT_NE(init, nullptr);
  // Area at 12 with the box padding of 4; 56 high, scaled by 1.5.
  EXPECT_NEAR(init->rect.height, 56 * 1.5f, 1e-3f);
  EXPECT_NEAR(init->textSize, 22 * 1.5f, 1e-3f);
  const GuiCommand* label = Find("Init: NOT STARTED");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->rect.x, (12 + 4) * 1.5f, 1e-3f);
  EXPECT_EQ(panel->textSizeSeen, 22);
  EXPECT_EQ(Gui::styles().label.textSize, 0);
  EXPECT_EQ(Gui::matrix(), GuiMatrix{});
  const GuiCommand* load = Find("Load");
  ASSERT_NE(load, nullptr);
  EXPECT_NEAR(load->rect.width, (520 - 8 - 2) / 2.f * 1.5f, 1e-2f);
  // The pass's commands are replaced, not appended, frame after frame.
  std::size_t n = Gui::commands().size();
  Step(2);
  EXPECT_EQ(Gui::commands().size(), n);
}

}  // namespace
