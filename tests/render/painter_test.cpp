// Drawing on a memory surface: shapes land where the list says, and text shows in every
// language of the game, Hangul and CJK ideographs included.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/draw_list.h"
#include "tests/render/surface_painter.h"

using namespace platform;

namespace {

DrawItem Shape(DrawKind kind, Vec2 center, Vec2 size, Color color) {
  DrawItem item;
  item.kind = kind;
  item.center = center;
  item.size = size;
  item.color = color;
  return item;
}

DrawItem TextItem(const std::string& text, Vec2 center, float pixels) {
  DrawItem item;
  item.kind = DrawKind::Text;
  item.text = text;
  item.center = center;
  item.fontPixels = pixels;
  return item;
}

// Code points of a UTF-8 string.
std::vector<Uint32> CodePoints(const std::string& s) {
  std::vector<Uint32> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    Uint32 cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

TEST(Painter, ShapesLandWhereTheListPutsThem) {
  SurfacePainter p(200, 200);
  DrawList list;
  list.items.push_back(Shape(DrawKind::Rect, {50, 50}, {40, 40}, {1, 0, 0, 1}));
  list.items.push_back(Shape(DrawKind::Circle, {150, 50}, {40, 40}, {0, 1, 0, 1}));
  DrawItem line = Shape(DrawKind::Polyline, {}, {}, {0, 0, 1, 1});
  line.endColor = {0, 0, 1, 1};
  line.points = {{20, 150}, {180, 150}};
  line.widths = {10, 10};
  list.items.push_back(line);
  // Drawn later, so on top of the red square's right half.
  list.items.push_back(Shape(DrawKind::RoundedRect, {65, 50}, {10, 40}, {1, 1, 1, 1}));
  p.Draw(list);

  EXPECT_EQ(p.Pixel(40, 50).r, 255);
  EXPECT_EQ(p.Pixel(40, 50).g, 0);
  EXPECT_EQ(p.Pixel(65, 50).g, 255);        // the later white strip covers the red
  EXPECT_EQ(p.Pixel(150, 50).g, 255);       // circle centre
  EXPECT_EQ(p.Pixel(133, 33).g, 0);         // outside the disc, inside its box
  EXPECT_EQ(p.Pixel(100, 150).b, 255);      // on the line
  EXPECT_EQ(p.Pixel(100, 160).b, 0);        // beside it
  EXPECT_EQ(p.Pixel(100, 100).r + p.Pixel(100, 100).g + p.Pixel(100, 100).b, 0);
}

TEST(Painter, TextShowsInEveryLanguageOfTheGame) {
  ASSERT_FALSE(SdlPainter::FontPath().empty()) << "a font with CJK glyphs (fonts-noto-cjk) is needed";
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {
      {"ko", "한국어 전투"},     {"en", "Battle"},         {"fr", "Français"},    {"es", "Español"},
      {"zh_CN", "简体中文"},     {"zh_TW", "繁體中文"},     {"ja", "日本語かな"},  {"vi", "Tiếng Việt"},
      {"id", "Bahasa Indonesia"}, {"pt_BR", "Português"},
  };
  SurfacePainter p(400, 80);  // starts the font library
  TTF_Font* font = TTF_OpenFontIndex(SdlPainter::FontPath().c_str(), 16, 0);
  ASSERT_NE(font, nullptr);
  for (const Case& c : cases) {
    for (Uint32 cp : CodePoints(c.text)) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.language << " U+" << std::hex << cp;
    DrawList list;
    list.items.push_back(TextItem(c.text, {200, 40}, 32));
    p.Draw(list);
    EXPECT_GT(p.Lit(0, 0, 400, 80), 150) << c.language;
    EXPECT_EQ(p.Lit(0, 0, 400, 8), 0) << c.language << ": a single 32 px line stays near the middle";
  }
  TTF_CloseFont(font);
}

TEST(Painter, FontHoldsTheGlyphsOfTheTranslations) {
  // Every character of the translation table must be in the font, or it would draw as a box.
  std::filesystem::path table = std::filesystem::path(LINKBATTLE_SOURCE_DIR) / "assets/Datas/LocalizationData.csv";
  if (!std::filesystem::exists(table)) GTEST_SKIP() << "no translation table yet";
  std::ifstream in(table);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFontIndex(SdlPainter::FontPath().c_str(), 16, 0);
  ASSERT_NE(font, nullptr);
  for (Uint32 cp : CodePoints(text.str())) {
    if (cp < 0x20 || cp == 0xFEFF) continue;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << std::hex << cp;
  }
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(Painter, TextWrapsInsideItsBoxAndKeepsItsColours) {
  SurfacePainter p(300, 200);
  DrawList list;
  DrawItem item = TextItem("", {150, 100}, 24);
  item.size = {120, 200};
  item.wrap = true;
  item.align = {0, 0};  // upper left
  item.spans = {{"RED RED RED", {1, 0, 0, 1}, false, ""}, {"", {}, true, ""}, {"BLUE", {0, 0, 1, 1}, false, ""}};
  list.items.push_back(item);
  p.Draw(list);
  EXPECT_EQ(p.Lit(210, 0, 300, 200), 0) << "nothing right of the 120 px box";
  EXPECT_EQ(p.Lit(0, 0, 90, 200), 0) << "nothing left of it";
  int red = 0, blue = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 90; x < 210; ++x) {
      SDL_Color c = p.Pixel(x, y);
      if (c.r > 128 && c.b < 64) ++red;
      if (c.b > 128 && c.r < 64) blue = std::max(blue, y);
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 24 * 2) << "the blue part sits below the wrapped red lines";
}

TEST(Painter, AMissingPictureShowsTheMarkFillingItsBox) {
  SurfacePainter p(200, 200);
  DrawList list;
  list.items.push_back(Shape(DrawKind::Image, {100, 100}, {120, 120}, Color::White()));  // no file at all
  DrawItem unreadable = Shape(DrawKind::Image, {20, 20}, {20, 20}, {1, 1, 0, 1});
  unreadable.imagePath = "/nonexistent/picture.png";  // falls back to the mark, tinted yellow: red
  list.items.push_back(unreadable);
  p.Draw(list);
  for (SDL_Color c : {p.Pixel(100, 100), p.Pixel(45, 45), p.Pixel(155, 155)}) {
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255) << "magenta over the whole box";
  }
  EXPECT_EQ(p.Pixel(38, 100).r, 0) << "nothing outside it";
  const SDL_Color tinted = p.Pixel(20, 20);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_EQ(tinted.b, 0);
}
