#include "platform/render/ui_pass.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/input/screen.h"

namespace platform {

namespace {

// Anchors are numbered in rows of three, so the integer division gives the row and the result is
// 0, 0.5 or 1: anchor 4 is in row 1, which is 0.5.
Vec2 Align(TextAnchor a) { return {AnchorFractionX(a), static_cast<float>(static_cast<int>(a) / 3) * 0.5f}; }

// UI rects are bottom-left based; the draw list is top-left based.
Vec2 FlipCenter(const UiRect& r, float screenHeight) { return {r.center().x, screenHeight - r.center().y}; }

// The spans of a text's runs; `take` moves the runs' texts out, for the record's last item.
std::vector<TextSpan> Spans(UiDraw& d, const Color* only, bool take) {
  std::vector<TextSpan> out;
  out.reserve(d.runs.size());
  for (size_t i = 0; i < d.runs.size(); ++i) {
    TextRun& run = d.runs[i];
    switch (run.kind) {
      case TextRun::Kind::Text:
        out.push_back({take ? std::move(run.text) : run.text, only ? *only : run.color, false, {}});
        break;
      case TextRun::Kind::LineBreak: out.push_back({"", run.color, true, {}}); break;
      case TextRun::Kind::Sprite: {
        // An inline icon with a picture file is drawn in place; one without stands as a dot.
        const Sprite* s = i < d.runSprites.size() ? d.runSprites[i].get() : nullptr;
        if (s && !s->imageFile.empty()) {
          out.push_back({"", only ? *only : run.color, false, s->imageFile});
          break;
        }
        out.push_back({"\u25CF", only ? *only : run.color, false, {}});
        break;
      }
    }
  }
  return out;
}

// Fills a new item of the list from a UI record (its shadow, with `shadow`, which comes first).
void FromUi(UiDraw& d, float screenHeight, const Color* shadow, DrawItem& item) {
  item.pass = DrawPass::Canvas;
  if (d.graphic && d.graphic->object()) {
    item.source = d.graphic->object()->name();
    item.layer = d.graphic->object()->layer();
  }
  item.center = FlipCenter(d.rect, screenHeight);
  item.size = d.rect.size();
  if (shadow) item.center = item.center + Vec2{d.shadowOffset.x, -d.shadowOffset.y};
  if (d.hasClip) {
    item.hasClip = true;
    item.clipMin = {d.clip.x, screenHeight - d.clip.yMax()};
    item.clipMax = {d.clip.xMax(), screenHeight - d.clip.y};
  }
  Color tint = shadow ? Color{shadow->r, shadow->g, shadow->b, shadow->a * d.color.a} : d.color;
  if (d.kind == UiDraw::Kind::Text) {
    item.kind = DrawKind::Text;
    item.spans = Spans(d, shadow ? &tint : nullptr, !shadow);
    item.fontPixels = d.fontSize;
    item.align = Align(d.alignment);
    item.bold = d.bold;
    item.wrap = d.wrap;
    item.lineSpacing = d.lineSpacing;
    item.color = tint;
    return;
  }
  const Sprite* s = d.sprite.get();
  if (!s) {
    item.kind = DrawKind::Rect;
    item.color = tint;
  } else {
    // A missing picture (neither file nor pixels) is drawn as the painter's missing mark.
    item.kind = DrawKind::Image;
    item.imagePath = s->imageFile;
    item.pixels = s->pixels;
    item.uvMin = {d.uv.x, 1 - d.uv.yMax()};
    item.uvMax = {d.uv.xMax(), 1 - d.uv.y};
    item.color = tint;
  }
}

}  // namespace

void AppendCanvasItems(DrawList& out) {
  const float h = Screen::size().y;
  for (UiDraw& d : Canvas::CollectDraws()) {
    // Text scaled below a pixel (a popup shrunk away) shows nothing, as world text does.
    if (d.kind == UiDraw::Kind::Text && d.fontSize < 1) continue;
    // A picture made at run time with nothing in it yet (a stopped video) shows nothing.
    if (d.sprite && d.sprite->pixels && d.sprite->pixels->empty()) continue;
    if (d.hasShadow) FromUi(d, h, &d.shadowColor, out.items.emplace_back());
    FromUi(d, h, nullptr, out.items.emplace_back());
  }
}

namespace {

constexpr int kGuiTabStop = 4;  // columns between tab stops

// A GUI label's lines: a line feed starts a new line and a tab runs on to the next tab stop.
std::vector<TextSpan> GuiLabelSpans(const std::string& text, Color color) {
  // One empty span to start with keeps out.back() valid for the first character.
  std::vector<TextSpan> out(1, TextSpan{"", color, false, {}});
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out.push_back({"", color, true, {}});
      // A fresh text span follows the break, so the next characters are not added to the break
      // itself.
      out.push_back({"", color, false, {}});
      column = 0;
    } else if (c == '\t') {
      // A tab adds at least one space, even on a stop: from column 2 it adds two, from column 4 it
      // adds four.
      do {
        out.back().text += ' ';
        ++column;
      } while (column % kGuiTabStop != 0);
    } else {
      out.back().text += c;
      // UTF-8 continuation bytes have the form 10xxxxxx, so a two-byte letter moves the column by
      // one.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // count characters, not bytes
    }
  }
  return out;
}

}  // namespace

void AppendGuiItems(DrawList& out) {
  for (const GuiCommand& c : Gui::commands()) {
    Vec2 center = c.rect.center();
    // A button gets its box even with a clear background; other commands need some alpha.
    if (c.background.a > 0 || c.kind == GuiCommand::Kind::Button) {
      DrawItem bg;
      bg.kind = DrawKind::RoundedRect;
      bg.pass = DrawPass::Gui;
      bg.source = "Gui";
      bg.center = center;
      bg.size = c.rect.size();
      bg.cornerRadius = c.kind == GuiCommand::Kind::Button ? 4 : 0;
      bg.color = c.pressed ? Color::Lerp(c.background, Color::Black(), 0.35f) : c.background;
      out.items.push_back(std::move(bg));
    }
    if (c.text.empty()) continue;
    DrawItem text;
    text.kind = DrawKind::Text;
    text.pass = DrawPass::Gui;
    text.source = "Gui";
    text.center = center;
    text.size = c.rect.size();
    text.text = c.text;
    // Spans are built just for text with line feeds or tabs; plain text travels in `text` alone.
    if (c.text.find_first_of("\n\t") != std::string::npos) text.spans = GuiLabelSpans(c.text, c.textColor);
    text.color = c.textColor;
    text.fontPixels = c.textSize;
    text.bold = c.bold;
    text.wrap = true;
    text.align = Align(c.alignment);
    out.items.push_back(std::move(text));
  }
}

}  // namespace platform
