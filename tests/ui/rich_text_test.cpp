/*
 * Feeds tagged strings to the rich text parser and compares the runs it returns with hand-written
 * ones by kind, text and colour, then checks what a text component hands to the renderer. The
 * parser test needs no world. The drawing test puts a text object on the fixture's canvas,
 * collects the draws and looks at the order of the runs, the sprite found for the inline tag and
 * the scaled font size.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/sprite.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw.h"
#include "platform/input/screen.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

using K = TextRun::Kind;
const Color W = Color::White();
// The tag name green means half intensity here, while blue is expected at a full 1.
const Color G{0, 0.5f, 0, 1};

TEST(RichText, ParsesColourAndSpriteTagsIntoRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"Lv.12(<color=green>+7</color>)", {{K::Text, "Lv.12(", W}, {K::Text, "+7", G}, {K::Text, ")", W}}},
      {"<sprite name=Pwr>+120\n<sprite name=\"Hp\">+3",
       {{K::Sprite, "Pwr", W}, {K::Text, "+120", W}, {K::LineBreak, "", W}, {K::Sprite, "Hp", W}, {K::Text, "+3", W}}},
      {"<color=#FF000080>a<color=blue>b</color>c</color>d",
       {{K::Text, "a", {1, 0, 0, 128 / 255.f}}, {K::Text, "b", {0, 0, 1, 1}}, {K::Text, "c", {1, 0, 0, 128 / 255.f}},
        {K::Text, "d", W}}},
      // Malformed or unknown tags stay as they are.
      {"a<b>c</color><color=nope>x<sprite>", {{K::Text, "a<b>c</color><color=nope>x<sprite>", W}}},
      {"1 < 2 > 0", {{K::Text, "1 < 2 > 0", W}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto runs = ParseRichText(c.text, W);
    // A wrong count has to end the test here, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, c.runs[i].kind);
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f);
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f);
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f);
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4f);
    }
  }
  EXPECT_EQ(PlainText(ParseRichText("Lv.1(<color=green>+2</color>)", W)), "Lv.1(+2)");
  // Without rich text only the line breaks are split out.
  EXPECT_EQ(ParseRichText("<color=red>x</color>", W, false).front().text, "<color=red>x</color>");
}

class TextDraws : public UiWorld {};

TEST_F(TextDraws, TheRendererGetsRunsInlineSpritesAndPixelSize) {
  // The canvas scale comes to one half at this size, so the font size of 40 set below must reach
  // the draw as 20 pixels.
  Screen::SetSize(540, 960);
  auto* rt = Rect("TextLevelUp1", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
  auto* t = rt->object()->AddComponent<Text>();
  t->SetText("Lv +1\n<sprite name=Pwr>+12.5");
  t->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
  t->SetFontSize(40);
  auto draws = Canvas::CollectDraws();
  ASSERT_EQ(draws.size(), 1u);
  const UiDraw& d = draws[0];
  EXPECT_EQ(d.kind, UiDraw::Kind::Text);
  EXPECT_NEAR(d.fontSize, 20, 1e-4f);
  ASSERT_EQ(d.runs.size(), 4u);
  // The text splits into "Lv +1", a line break, the sprite and "+12.5", so the sprite is run 2.
  // The list of sprites runs parallel to the runs and is read at the same index.
  EXPECT_EQ(d.runs[2].kind, TextRun::Kind::Sprite);
  ASSERT_NE(d.runSprites[2], nullptr);
  EXPECT_EQ(d.runSprites[2], Resources::Load<Sprite>("Sprites/Inline/Pwr"));
  EXPECT_EQ(d.runs[3].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
