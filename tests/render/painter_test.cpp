// Drawing on a memory surface: shapes land where the list says, and text shows in every
// language of the game, Hangul and CJK ideographs included.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "tests/render/surface_painter.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// The position is the centre, not a corner: centre 50 with size 40 covers 30 to 70.
DrawItem Shape(DrawKind kind, Vec2 center, Vec2 size, Color color) {
  DrawItem item;
  item.kind = kind;
  item.center = center;
  item.size = size;
  item.color = color;
  return item;
}

// Sets neither a box size nor wrapping; a test that needs them fills them in on the returned item.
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
    // The lead byte's high bits give the length: 110 means two bytes, 1110 three, and whatever is
    // left counts as four. The input is expected to be valid UTF-8, as nothing here rejects a
    // stray byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    Uint32 cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    // Each following byte adds six bits. For é, bytes C3 A9: C3 & 1F = 3, then 3 << 6 | 29 hex =
    // E9 hex. The size check keeps a sequence cut off at the end from reading past the string.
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
  // A polyline is placed by its points and widths, so centre and size stay empty. Both end colours
  // are set to blue to give one even colour along its length.
  DrawItem line = Shape(DrawKind::Polyline, {}, {}, {0, 0, 1, 1});
  line.endColor = {0, 0, 1, 1};
  line.points = {{20, 150}, {180, 150}};
  line.widths = {10, 10};
  list.items.push_back(line);
  // Drawn later, so on top of the red square's right half.
  list.items.push_back(Shape(DrawKind::RoundedRect, {65, 50}, {10, 40}, {1, 1, 1, 1}));
  p.Draw(list);

  // x 40 is in the red square (30 to 70) but left of the white strip (60 to 70), so it must still
  // be pure red.
  EXPECT_EQ(p.Pixel(40, 50).r, 255);
  EXPECT_EQ(p.Pixel(40, 50).g, 0);
  EXPECT_EQ(p.Pixel(65, 50).g, 255);        // the later white strip covers the red
  EXPECT_EQ(p.Pixel(150, 50).g, 255);       // circle centre
  // (133, 33) is 17 off the centre both ways, about 24 pixels away, beyond the radius of 20 but
  // within the 130 to 170 box.
  EXPECT_EQ(p.Pixel(133, 33).g, 0);         // outside the disc, inside its box
  EXPECT_EQ(p.Pixel(100, 150).b, 255);      // on the line
  // The line is 10 wide around y 150, so it ends near 155 and 160 is clear of it.
  EXPECT_EQ(p.Pixel(100, 160).b, 0);        // beside it
  EXPECT_EQ(p.Pixel(100, 100).r + p.Pixel(100, 100).g + p.Pixel(100, 100).b, 0);
}

// Each item is cut to its own clip or to none, whatever the item before it was cut to.
TEST(Painter, EachItemDrawsInsideItsOwnClip) {
  // Items filling the whole surface, each a colour of its own; their clips, left to right.
  struct Step {
    bool clipped;
    float x0, x1;  // the clip's columns
  };
  const Step steps[] = {{true, 0, 40}, {true, 0, 40}, {true, 60, 100}, {false, 0, 0},
                        {true, 120, 160}, {false, 0, 0}, {true, 180, 200}};
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
  for (std::size_t last = 0; last < std::size(steps); ++last) {
    SCOPED_TRACE("items up to " + std::to_string(last));
    DrawList list;
    for (std::size_t i = 0; i <= last; ++i) {
      DrawItem item = Shape(DrawKind::Rect, {100, 20}, {200, 40}, colours[i]);
      item.hasClip = steps[i].clipped;
      item.clipMin = {steps[i].x0, 0};
      item.clipMax = {steps[i].x1, 40};
      list.items.push_back(item);
    }
    SurfacePainter painter(200, 40);
    painter.Draw(list);
    for (int x = 0; x < 200; x += 10) {
      // The last item that reaches the column painted it.
      int expected = -1;
      for (std::size_t i = 0; i <= last; ++i)
        if (!steps[i].clipped || (static_cast<float>(x) >= steps[i].x0 && static_cast<float>(x) < steps[i].x1))
          expected = static_cast<int>(i);
      const SDL_Color got = painter.Pixel(x, 20);
      const Color want = expected < 0 ? Color{0, 0, 0, 1} : colours[expected];
      EXPECT_EQ(got.r, want.r > 0 ? 255 : 0) << "column " << x;
      EXPECT_EQ(got.g, want.g > 0 ? 255 : 0) << "column " << x;
      EXPECT_EQ(got.b, want.b > 0 ? 255 : 0) << "column " << x;
    }
  }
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
    // Lit pixels alone would not prove the text readable, because a missing glyph may be drawn as
    // a box, so the font is asked for each code point as well.
    for (Uint32 cp : CodePoints(c.text)) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.language << " U+" << std::hex << cp;
    DrawList list;
    list.items.push_back(TextItem(c.text, {200, 40}, 32));
    p.Draw(list);
    EXPECT_GT(p.Lit(0, 0, 400, 80), 150) << c.language;
    // Centred on y 40, a 32 px line covers roughly 24 to 56, which leaves the top eight rows dark.
    EXPECT_EQ(p.Lit(0, 0, 400, 8), 0) << c.language << ": a single 32 px line stays near the middle";
  }
  TTF_CloseFont(font);
}

// Every size of a style shares one face of the font: text drawn after other sizes, outlines and
// weights (and again from what the painter keeps) comes out exactly as a painter that drew
// nothing else draws it, and the painter holds one face.
TEST(Painter, TextDrawsTheSameAfterOtherSizesAndStylesAsOnItsOwn) {
  ASSERT_FALSE(SdlPainter::FontPath().empty()) << "a font with CJK glyphs (fonts-noto-cjk) is needed";
  struct Case {
    const char* text;
    float pixels;
    bool bold;
    bool outlined;
  };
  const Case cases[] = {
      {"Link Battle 123", 24, false, false}, {"한국어 전투", 40, true, false}, {"简体中文", 17, false, true},
      {"Français !", 63, true, true},        {"日本語かな", 12, false, false}, {"9,999", 31, false, true},
      {"Tiếng Việt", 24, true, false},       {"Battle", 40, false, false},
  };
  auto listOf = [](const Case& c) {
    DrawList list;
    DrawItem item = TextItem(c.text, {200, 60}, c.pixels);
    item.bold = c.bold;
    item.color = {1, 0.8f, 0.2f, 1};
    if (c.outlined) item.outlineColor = {0.1f, 0.4f, 1, 1};  // seen on the black surface
    list.items.push_back(item);
    return list;
  };
  SurfacePainter shared(400, 120);
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      shared.Draw(listOf(c));
      SurfacePainter alone(400, 120);
      alone.Draw(listOf(c));
      ASSERT_GT(alone.Lit(0, 0, 400, 120), 20) << c.text;
      EXPECT_TRUE(shared.SamePixels(alone)) << c.text << " in round " << round;
    }
  EXPECT_EQ(shared.painter().held().fontFaces, 1) << "one face for every size, weight and outline";
}

TEST(Painter, FontHoldsTheGlyphsOfTheTranslations) {
  // Every character of the translation table must be in the font, or it would draw as a box.
  std::filesystem::path table = std::filesystem::path(LINKBATTLE_SOURCE_DIR) / "assets/Datas/LocalizationData.csv";
  if (!std::filesystem::exists(table)) GTEST_SKIP() << "no translation table yet";
  std::ifstream in(table);
  std::stringstream text;
  text << in.rdbuf();
  // No painter is created in this test, so it starts the font library itself and shuts it down at
  // the end.
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFontIndex(SdlPainter::FontPath().c_str(), 16, 0);
  ASSERT_NE(font, nullptr);
  for (Uint32 cp : CodePoints(text.str())) {
    // Line breaks and other control characters are never drawn, and U+FEFF is the byte order mark
    // a CSV may begin with; neither needs a glyph.
    if (cp < 0x20 || cp == 0xFEFF) continue;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << std::hex << cp;
  }
  // The font has to be closed while the library is still running, so this comes before TTF_Quit.
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(Painter, TextWrapsInsideItsBoxAndKeepsItsColours) {
  SurfacePainter p(300, 200);
  DrawList list;
  DrawItem item = TextItem("", {150, 100}, 24);
  // Centre 150 with width 120 gives a box from x 90 to 210, and centre 100 with height 200 starts
  // it at y 0. The pixel checks below use these edges.
  item.size = {120, 200};
  item.wrap = true;
  item.align = {0, 0};  // upper left
  // The item's own text is empty; the words come from the spans, each with its own colour.
  item.spans = {{"RED RED RED", {1, 0, 0, 1}, false, ""}, {"", {}, true, ""}, {"BLUE", {0, 0, 1, 1}, false, ""}};
  list.items.push_back(item);
  p.Draw(list);
  EXPECT_EQ(p.Lit(210, 0, 300, 200), 0) << "nothing right of the 120 px box";
  EXPECT_EQ(p.Lit(0, 0, 90, 200), 0) << "nothing left of it";
  int red = 0, blue = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 90; x < 210; ++x) {
      SDL_Color c = p.Pixel(x, y);
      // Red is a count of pixels, while blue holds the lowest row with a blue pixel. The
      // thresholds leave out faint, blended glyph edges.
      if (c.r > 128 && c.b < 64) ++red;
      if (c.b > 128 && c.r < 64) blue = std::max(blue, y);
    }
  EXPECT_GT(red, 50);
  // The box starts at y 0, so a row beyond 48 is more than two font heights down, too low for blue
  // text on the first line.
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

// Pictures read from files stay within a budget: drawing more than it holds lets the least
// recently drawn go, and one drawn again after that is read again and drawn as before.
TEST(Painter, FileTexturesStayWithinTheirBudget) {
  const std::filesystem::path dir = testsupport::MakeTempDir("lb_pictures");
  // Each picture takes a little under half the budget: two fit, three do not.
  const int w = 2048, h = static_cast<int>(SdlPainter::kFileTextureBudget * 45 / 100 / (4 * 2048));
  const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colours[i].r, colours[i].g, colours[i].b, colours[i].a));
    files.push_back((dir / ("picture" + std::to_string(i) + ".png")).string());
    ASSERT_EQ(IMG_SavePNG(s, files.back().c_str()), 0);
    SDL_FreeSurface(s);
  }
  SurfacePainter p(32, 32);
  auto draw = [&](int i) {
    DrawList list;
    DrawItem pic = Shape(DrawKind::Image, {16, 16}, {32, 32}, Color::White());
    pic.imagePath = files[static_cast<std::size_t>(i)];
    list.items.push_back(pic);
    p.Draw(list);
    EXPECT_EQ(p.Pixel(16, 16).r, colours[i].r) << files[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.Pixel(16, 16).g, colours[i].g) << files[static_cast<std::size_t>(i)];
    EXPECT_LE(p.painter().held().fileTextureBytes, SdlPainter::kFileTextureBudget);
  };
  draw(0);
  draw(1);
  EXPECT_EQ(p.painter().held().fileTextures, 2);
  draw(2);
  EXPECT_EQ(p.painter().held().fileTextures, 2) << "the least recently drawn went";
  draw(0);
  draw(1);
  EXPECT_EQ(p.painter().held().fileTextures, 2);
  std::filesystem::remove_all(dir);
}
