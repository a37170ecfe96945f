// Labels set from the translation service in a real window (run by with_xvfb.sh): each shows the
// table's cell, read here without the game's reader, in glyphs the font holds.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/localization_manager.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/render/sdl_painter.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/render/render_fixture.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

using namespace platform;

namespace {

// One CSV row split by the usual quoting rules: commas inside double quotes do not split, and
// the quotes go.
std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

// The cell of `key` in `column` of the shipped table, read straight from the file.
std::string CellOf(const std::string& key, const std::string& column) {
  std::ifstream in(std::filesystem::path(LINKBATTLE_SOURCE_DIR) / "assets/Datas/LocalizationData.csv");
  std::string line;
  std::getline(in, line);
  const auto header = SplitRow(line);
  const auto at = std::find(header.begin(), header.end(), column) - header.begin();
  while (std::getline(in, line)) {
    const auto cells = SplitRow(line);
    if (!cells.empty() && cells[0] == key && static_cast<std::size_t>(at) < cells.size()) return cells[at];
  }
  return "<no cell>";
}

std::vector<Uint32> CodePoints(const std::string& s) {
  std::vector<Uint32> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Uint32 cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

class TranslatedLabels : public RenderWorld {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    RenderWorld::SetUp();
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  }
  void TearDown() override {
    window_.Close();
    RenderWorld::TearDown();
  }
  GameWindow window_;
};

TEST_F(TranslatedLabels, ShowTheTableCellsInEveryScript) {
  struct Case {
    Language language;
    const char* column;
    const char* key;
  };
  const Case cases[] = {
      {Language::ko, "ko", "13010"},    {Language::ja, "ja", "13012"}, {Language::zh_CN, "zh-CN", "13015"},
      {Language::zh_TW, "zh-TW", "13018"}, {Language::vi, "vi", "13024"},
  };
  std::string error;
  ASSERT_TRUE(window_.Open(error)) << error;

  auto* service = Object::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  Object* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    service->SetLanguage(c.language);
    names.push_back(std::string("Label_") + c.column);
    Object* o = CreateUiObject(names.back(), canvas);
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-60, 160});
    rt->SetAnchoredPosition({0, -40 - 180 * static_cast<float>(i)});
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(44);
    text->SetText(service->GetText(c.key, "?"));
    EXPECT_EQ(text->text(), CellOf(c.key, c.column)) << c.column;
  }
  EXPECT_FALSE(log->Contains(LogLevel::Warning, "not found"));

  // Every character drawn is in the font, so none shows as a missing-glyph box.
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFontIndex(SdlPainter::FontPath().c_str(), 16, 0);
  ASSERT_NE(font, nullptr);
  for (const auto& c : cases)
    for (Uint32 cp : CodePoints(CellOf(c.key, c.column))) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.column << " U+" << std::hex << cp;
  TTF_CloseFont(font);
  TTF_Quit();

  Step(2);
  // The window shows each label as the software painter draws the same frame.
  const auto captured = window_.Capture("translated-labels.png", [this] { Step(); });
  ASSERT_TRUE(captured);
  for (const auto& name : names) {
    const auto items = frame().From(name);
    ASSERT_EQ(items.size(), 1u) << name;
    captured->shot.ExpectDrawnAlike(captured->reference, *items.front(), 300, name);
  }
}

}  // namespace
