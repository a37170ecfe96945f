/*
 * Draws a DrawList through an SDL renderer, item by item in list order, turning shapes into
 * triangles and text and pictures into cached textures. Draw advances the frame counter first; the
 * caches stamp what they hand out with it, and the stamp later decides what may be dropped. Text
 * uses a single font face that is retuned on demand: it is measured in pieces to break lines, then
 * drawn from white textures tinted at draw time. Rendered text and pixel images leave by age,
 * while pictures read from files leave when a memory budget is exceeded.
 */
#include "platform/render/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;
// Text and pictures not drawn for this many frames leave the cache.
constexpr std::int64_t kCacheFrames = 120;

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

SDL_Vertex Vertex(Vec2 p, Color c) {
  SDL_Vertex v{};
  v.position = {p.x, p.y};
  v.color = ToSdl(c);
  return v;
}

// A convex outline filled as a fan around `center`.
void FillFan(SDL_Renderer* r, Vec2 center, const std::vector<Vec2>& outline, Color c) {
  if (outline.size() < 3) return;
  std::vector<SDL_Vertex> v;
  v.reserve(outline.size() * 3);
  // One triangle per outline edge; the modulo joins the last point back to the first, so 12 points
  // give 36 vertices.
  for (size_t i = 0; i < outline.size(); ++i) {
    v.push_back(Vertex(center, c));
    v.push_back(Vertex(outline[i], c));
    v.push_back(Vertex(outline[(i + 1) % outline.size()], c));
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// More segments for larger arcs, within limits: radius 16 or less gives 12, radius 40 gives 30,
// and from radius 128 on it stays at 96.
int ArcSegments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 12, 96); }

}  // namespace

// Looks for the font once per process and keeps the first path that exists, or an empty string
// when none does. A font installed later is found only after a restart.
const std::string& SdlPainter::FontPath() {
  static const std::string path = [] {
    for (const char* candidate : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                  "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"}) {
      // With the error_code overload, a path that cannot be examined counts as absent instead of
      // throwing.
      std::error_code ec;
      if (std::filesystem::exists(candidate, ec)) return std::string(candidate);
    }
    return std::string();
  }();
  return path;
}

// Starts the font library only if nobody has yet, and remembers doing so, because the destructor
// may shut down only what this painter started.
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit()) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else Log::Error("[Render] the font library did not start: {}", TTF_GetError());
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The SDL renderer is not destroyed here and must still exist at this point, since destroying it
// would take its textures along. The font is closed before the library that owns it shuts down.
SdlPainter::~SdlPainter() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : images_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : pixelTextures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  if (face_.font) TTF_CloseFont(face_.font);
  if (ttfStarted_) TTF_Quit();
}

// Counts only file pictures that loaded; failed files stay in the cache as entries without a
// texture. Rendered text and pixel images are not included.
SdlPainter::Held SdlPainter::held() const {
  Held h;
  h.fontFaces = face_.font ? 1 : 0;
  for (const auto& [path, t] : images_) h.fileTextures += t.texture ? 1 : 0;
  h.fileTextureBytes = imageBytes_;
  return h;
}

void SdlPainter::Draw(const DrawList& list) {
  // Must come before any drawing: TrimImages spares exactly the pictures stamped with the current
  // number.
  ++frame_;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The clip is set only where it changes: a change of clip between draws costs software GL a
  // change of state, and a view's items share theirs.
  bool clipped = false;
  // Holds a meaningful value only while `clipped` is true; once the clip has been lifted, the next
  // clipped item sets it again even if the rectangle is equal.
  SDL_Rect current{};
  for (const DrawItem& item : list.items) {
    if (item.hasClip) {
      SDL_Rect clip{static_cast<int>(std::floor(item.clipMin.x)), static_cast<int>(std::floor(item.clipMin.y)),
                    static_cast<int>(std::ceil(item.clipMax.x - item.clipMin.x)),
                    static_cast<int>(std::ceil(item.clipMax.y - item.clipMin.y))};
      if (!clipped || !SDL_RectEquals(&clip, &current)) SDL_RenderSetClipRect(renderer_, &clip);
      clipped = true;
      current = clip;
    } else if (clipped) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipped = false;
    }
    switch (item.kind) {
      // Alpha is forced to 1 because blending is on; a translucent background would otherwise let
      // the previous content show through.
      case DrawKind::Clear: FillRect(item.center, item.size, {item.color.r, item.color.g, item.color.b, 1}); break;
      case DrawKind::Rect: FillRect(item.center, item.size, item.color); break;
      case DrawKind::RoundedRect: FillRoundedRect(item.center, item.size, item.cornerRadius, item.color); break;
      case DrawKind::Circle: FillCircle(item.center, item.size.x * 0.5f, item.color); break;
      case DrawKind::Polyline: DrawPolyline(item); break;
      case DrawKind::Text: DrawText(item); break;
      case DrawKind::Image: DrawImage(item); break;
    }
  }
  // Leaves the renderer unclipped, which is the state the next call assumes when it starts with
  // `clipped` false.
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  // The sweep runs on every 120th frame and drops what has gone unused for more than 120, so an
  // idle entry lasts between 121 and 240 frames.
  if (frame_ % kCacheFrames == 0) EvictUnused();
}

// Items carry a centre while SDL wants the top-left corner: centre (50, 40) with size (20, 10)
// starts at (40, 35).
void SdlPainter::FillRect(Vec2 center, Vec2 size, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_FRect r{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::FillRoundedRect(Vec2 center, Vec2 size, float radius, Color c) {
  // A radius above half the shorter side would make the corner arcs cross; a 100 by 20 box asked
  // for radius 30 gets 10, which makes its ends half circles.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  if (radius < 1) {
    FillRect(center, size, c);
    return;
  }
  Vec2 half = size * 0.5f - Vec2{radius, radius};
  // The centres of the corner arcs, in the order the angle below sweeps the quadrants. Reordering
  // them would attach arcs to the wrong corners and tangle the outline.
  const Vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
  int seg = std::max(3, ArcSegments(radius) / 4);
  std::vector<Vec2> outline;
  // Corner k covers the quarter turn from k * 90 degrees, both ends included; the straight sides
  // arise from joining one arc's end to the next one's start. Radius 8 gives 3 segments, so 4
  // points per corner and 16 in all.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= seg; ++i) {
      float a = (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(seg)) * kPi * 0.5f;
      outline.push_back(center + corners[k] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  FillFan(renderer_, center, outline, c);
}

void SdlPainter::FillCircle(Vec2 center, float radius, Color c) {
  if (radius <= 0) return;
  int seg = ArcSegments(radius);
  std::vector<Vec2> outline;
  for (int i = 0; i < seg; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(seg);
    outline.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  FillFan(renderer_, center, outline, c);
}

// Draws each stretch between neighbouring points as a quad of two triangles, tapering from one
// point's width to the next. Needs one width per point, otherwise nothing is drawn.
void SdlPainter::DrawPolyline(const DrawItem& item) {
  const auto& p = item.points;
  const size_t n = p.size();
  if (n < 2 || item.widths.size() != n) return;
  // The colour fades by point index, not by distance along the line: with 5 points, the second is
  // a quarter of the way to endColor however far apart they lie. At least two points are
  // guaranteed here, so n - 1 is not zero.
  auto colorAt = [&](size_t i) { return Color::Lerp(item.color, item.endColor, static_cast<float>(i) / static_cast<float>(n - 1)); };
  std::vector<SDL_Vertex> v;
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec2 d = p[i + 1] - p[i];
    float len = d.Length();
    // Points that nearly coincide have no usable direction, and dividing by their distance would
    // blow up the normal.
    if (len < 1e-3f) continue;
    Vec2 normal{-d.y / len, d.x / len};
    Vec2 a0 = p[i] + normal * (item.widths[i] * 0.5f), a1 = p[i] - normal * (item.widths[i] * 0.5f);
    Vec2 b0 = p[i + 1] + normal * (item.widths[i + 1] * 0.5f), b1 = p[i + 1] - normal * (item.widths[i + 1] * 0.5f);
    Color ca = colorAt(i), cb = colorAt(i + 1);
    for (auto [q, c] : {std::pair{a0, ca}, {a1, ca}, {b0, cb}, {a1, ca}, {b1, cb}, {b0, cb}}) v.push_back(Vertex(q, c));
  }
  if (!v.empty()) SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  // Round joints, so bends show no gaps.
  for (size_t i = 1; i + 1 < n; ++i) FillCircle(p[i], item.widths[i] * 0.5f, colorAt(i));
}

// Returns the one shared face set to the requested size, outline and weight, changing only what
// differs from the last request. The next call may retune the same face, so callers use the result
// at once and do not keep it. Null means no text can be drawn with these settings.
TTF_Font* SdlPainter::Font(int pixels, int outline, bool bold) {
  if (face_.failed) return nullptr;
  if (!face_.font) {
    if (FontPath().empty() || !TTF_WasInit()) {
      // Text may be asked for on every frame, so the missing font is logged once only.
      if (!warnedNoFont_) {
        warnedNoFont_ = true;
        Log::Error("[Render] no font with CJK glyphs is installed (fonts-noto-cjk); text is not drawn");
      }
      return nullptr;
    }
    face_.font = TTF_OpenFontIndex(FontPath().c_str(), pixels, 0);
    if (!face_.font) {
      Log::Error("[Render] cannot open the font {}: {}", FontPath(), TTF_GetError());
      // Makes the failure permanent for this painter: later calls return at the top without
      // reopening the file or logging again.
      face_.failed = true;
      return nullptr;
    }
    face_.pixels = pixels;
  }
  if (face_.bold != bold) {
    TTF_SetFontStyle(face_.font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    face_.bold = bold;
  }
  if (face_.pixels != pixels) {
    // On failure the recorded size stays as it was, so the next request for this size tries again.
    if (TTF_SetFontSize(face_.font, pixels) != 0) {
      Log::Error("[Render] cannot set the font to {} pixels: {}", pixels, TTF_GetError());
      return nullptr;
    }
    face_.pixels = pixels;
  }
  if (face_.outline != outline) {
    TTF_SetFontOutline(face_.font, outline);
    face_.outline = outline;
  }
  return face_.font;
}

// Width in pixels without any outline, so outlined text is laid out like plain text. Results are
// cached by text, size and weight, since DrawText measures every piece again on each frame.
int SdlPainter::TextWidth(const std::string& text, int pixels, bool bold) {
  auto it = widths_.find(WidthKey{text, pixels, bold});
  if (it == widths_.end()) {
    int w = 0, h = 0;
    if (TTF_Font* font = Font(pixels, 0, bold)) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    it = widths_.emplace(WidthKey{text, pixels, bold}, CachedWidth{w, 0}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.width;
}

// Cached per size and weight, which also avoids retuning the shared face on every text item.
// EvictUnused leaves these entries alone.
int SdlPainter::LineSkip(int pixels, bool bold) {
  auto it = lineSkips_.find({pixels, bold});
  if (it == lineSkips_.end()) {
    TTF_Font* font = Font(pixels, 0, bold);
    it = lineSkips_.emplace(std::pair{pixels, bold}, font ? TTF_FontLineSkip(font) : 0).first;
  }
  return it->second;
}

// Returns the rendered text, making it on first use. The key has no colour: the glyphs are
// rendered white and tinted when drawn, so one texture serves every colour. Null when there is no
// font or rendering fails; failures are not cached, and the drawing code skips them.
SdlPainter::CachedTexture* SdlPainter::TextTexture(const std::string& text, int pixels, int outline, bool bold) {
  TextKey key{text, pixels, outline, bold};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = Font(pixels, outline, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    CachedTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size has to be read before the surface is freed.
    t.w = surface->w;
    t.h = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(key, t).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

namespace {

// Splits text where a line may break: before and after spaces, and around every CJK character
// (those scripts break between characters).
std::vector<std::string> BreakPieces(const std::string& text) {
  // For example, "ab 中c" becomes "ab", " ", "中" and "c"; joined again, the pieces give the
  // original text.
  std::vector<std::string> out;
  std::string word;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The length of the UTF-8 character from its first byte: 110xxxxx starts two bytes, 1110xxxx
    // three, 11110xxx four. A stray continuation byte counts as one, so the loop always advances.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A character cut off at the end of the text must not carry the index past it.
    len = std::min(len, text.size() - i);
    std::string ch = text.substr(i, len);
    bool wide = len >= 3;  // U+0800 and above: CJK, kana, Hangul
    if (ch == " " || wide) {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is emptied explicitly before the next
      // word begins.
      word.clear();
      out.push_back(ch);
    } else {
      word += ch;
    }
    i += len;
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace

// Works in two passes: first the spans are split into lines of segments with known widths, then
// each line is placed by the alignment and drawn. The widths must be complete before drawing,
// because centring and right alignment depend on the whole line.
void SdlPainter::DrawText(const DrawItem& item) {
  int px = std::clamp(static_cast<int>(std::lround(item.fontPixels)), 4, 512);
  if (!face_.font && !Font(px, 0, item.bold)) return;
  std::vector<TextSpan> spans = item.spans;
  // Plain text becomes a single span, so the layout below handles one form only.
  if (spans.empty()) spans.push_back({item.text, item.color, false, {}});

  struct Segment {
    std::string text;
    Color color;
    int width = 0;
    std::string image;  // an inline picture instead of text
  };
  // `lines` and `widths` grow together, one width per line, and start with one empty line so that
  // back() is valid from the beginning.
  std::vector<std::vector<Segment>> lines(1);
  std::vector<int> widths(1, 0);
  const bool wrap = item.wrap && item.size.x > 0;
  auto measure = [&](const std::string& s) { return TextWidth(s, px, item.bold); };
  for (const TextSpan& span : spans) {
    if (span.lineBreak) {
      lines.emplace_back();
      widths.push_back(0);
      continue;
    }
    if (!span.imageFile.empty()) {
      // An inline picture takes a square as wide as the font size. It wraps like a word, but not
      // on an empty line, where wrapping would gain nothing.
      if (wrap && widths.back() > 0 && static_cast<float>(widths.back() + px) > item.size.x) {
        lines.emplace_back();
        widths.push_back(0);
      }
      lines.back().push_back({"", span.color, px, span.imageFile});
      widths.back() += px;
      continue;
    }
    for (std::string& piece : BreakPieces(span.text)) {
      int w = measure(piece);
      // A piece wider than the whole box stays on a line of its own and sticks out. In a box of
      // 100, a line at 54 moves a piece of 50 to the next line, because 104 does not fit.
      if (wrap && widths.back() > 0 && static_cast<float>(widths.back() + w) > item.size.x) {
        lines.emplace_back();
        widths.push_back(0);
        // The space that caused the break is dropped, so the new line does not start indented by
        // it.
        if (piece == " ") continue;
      }
      auto& line = lines.back();
      // Pieces of one colour are joined into a single segment, which needs one texture instead of
      // one per word. The joined text is measured anew because kerning can make it differ from the
      // sum of its pieces.
      if (!line.empty() && line.back().image.empty() && line.back().color == span.color) {
        line.back().text += piece;
        line.back().width = measure(line.back().text);
      } else {
        line.push_back({std::move(piece), span.color, w, {}});
      }
      widths.back() = 0;
      for (auto& seg : line) widths.back() += seg.width;
    }
  }

  const float lineHeight = static_cast<float>(LineSkip(px, item.bold)) * item.lineSpacing;
  const float total = lineHeight * static_cast<float>(lines.size());
  const Vec2 boxMin = item.center - item.size * 0.5f;
  // A twelfth of the font size, but at least one pixel: size 36 gets 3, size 10 gets 1. A fully
  // transparent outline colour turns it off.
  const int outline = item.outlineColor.a > 0 ? std::max(1, px / 12) : 0;
  auto blit = [&](CachedTexture* t, Color c, float x, float y) {
    if (!t) return;
    // Colour and alpha modulation stay on a texture after the draw, and the texture is shared
    // between items, so both are set every time.
    SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(t->texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t->texture, s.a);
    SDL_FRect dst{x, y, static_cast<float>(t->w), static_cast<float>(t->h)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  };
  // Alignment shares out the free space: 0 is top, 0.5 middle, 1 bottom. A box 100 high with 40 of
  // text, centred, starts 30 down. Text taller than the box gives a negative offset and spills
  // over.
  float y = boxMin.y + (item.size.y - total) * item.align.y;
  for (size_t l = 0; l < lines.size(); ++l, y += lineHeight) {
    float x = boxMin.x + (item.size.x - static_cast<float>(widths[l])) * item.align.x;
    for (const Segment& seg : lines[l]) {
      if (!seg.image.empty()) {
        int w = 0, h = 0;
        if (SDL_Texture* t = ImageTexture(seg.image, w, h)) {
          const SDL_Color c = ToSdl(seg.color);
          SDL_SetTextureColorMod(t, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(t, c.a);
          const float side = static_cast<float>(px);
          // The picture is centred in the line's height: a side of 20 in a line of 30 starts 5
          // lower.
          SDL_FRect dst{x, y + (lineHeight - side) * 0.5f, side, side};
          SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        }
        // The space is taken even when the picture could not be loaded, so the text after it keeps
        // its place.
        x += static_cast<float>(seg.width);
        continue;
      }
      // The outline goes first, so the fill covers its inside. Its texture is larger by the
      // outline's width on each side, hence the shift up and left that lines up the glyphs.
      if (outline > 0)
        blit(TextTexture(seg.text, px, outline, item.bold), item.outlineColor, x - static_cast<float>(outline),
             y - static_cast<float>(outline));
      blit(TextTexture(seg.text, px, 0, item.bold), seg.color, x, y);
      x += static_cast<float>(seg.width);
    }
  }
}

// Returns the picture of a file, loading it on first use, and puts its size in w and h. Null when
// the file could not be read.
SDL_Texture* SdlPainter::ImageTexture(const std::string& path, int& w, int& h) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    CachedTexture t;
    t.texture = IMG_LoadTexture(renderer_, path.c_str());
    if (!t.texture) Log::Warning("[Render] cannot read the picture {}: {}", path, IMG_GetError());
    else SDL_QueryTexture(t.texture, nullptr, nullptr, &t.w, &t.h);
    it = images_.emplace(path, t).first;  // a failed file is not read again every frame
    imageBytes_ += static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
    // Stamped before trimming, otherwise the new entry could be evicted itself and `it` would
    // dangle below.
    it->second.lastUsed = frame_;
    TrimImages();
  }
  it->second.lastUsed = frame_;
  w = it->second.w;
  h = it->second.h;
  return it->second.texture;
}

// Drops the least recently drawn pictures until the estimate, four bytes per pixel plus a fixed
// amount per entry, is within the budget. Pictures already used in this frame are never dropped,
// so the budget can be exceeded for a while.
void SdlPainter::TrimImages() {
  // A file that failed counts as a little, so that a run of bad paths is bounded too.
  constexpr std::size_t kEntryBytes = 1024;
  auto weight = [&] { return imageBytes_ + images_.size() * kEntryBytes; };
  while (weight() > kFileTextureBudget) {
    auto oldest = images_.end();
    for (auto it = images_.begin(); it != images_.end(); ++it)
      if (it->second.lastUsed < frame_ && (oldest == images_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == images_.end()) return;  // everything held is drawn in this frame
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    // Takes off exactly what ImageTexture added for this entry, and does so before erase makes
    // `oldest` invalid.
    imageBytes_ -= static_cast<std::size_t>(oldest->second.w) * static_cast<std::size_t>(oldest->second.h) * 4;
    images_.erase(oldest);
  }
}

// Keeps one texture per image object and uploads again only when the image's version changes. Null
// for a missing or empty image, or for a buffer shorter than width * height * 4 bytes, which the
// upload would read past: 64 by 64 needs 16384.
SDL_Texture* SdlPainter::PixelTexture(const std::shared_ptr<const PixelImage>& pixels) {
  if (!pixels || pixels->empty() || pixels->rgba.size() < static_cast<std::size_t>(pixels->width) * pixels->height * 4)
    return nullptr;
  auto& t = pixelTextures_[pixels.get()];
  // The key is only an address, which a new image may reuse once the old one is freed. The weak
  // reference tells them apart, and a fresh entry, whose reference is empty, also takes the
  // rebuilding path.
  const bool same = !t.source.expired() && t.source.lock() == pixels;
  if (!same || t.w != pixels->width || t.h != pixels->height) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = {};
    t.source = pixels;
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pixels->width,
                                  pixels->height);
    if (!t.texture) {
      Log::Warning("[Render] cannot make a {}x{} picture: {}", pixels->width, pixels->height, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.w = pixels->width;
    t.h = pixels->height;
    // Any value other than the current version would do; it makes the check that follows upload
    // the new texture's first content.
    t.version = pixels->version - 1;  // upload below
  }
  if (t.version != pixels->version) {
    SDL_UpdateTexture(t.texture, nullptr, pixels->rgba.data(), pixels->width * 4);
    t.version = pixels->version;
  }
  t.lastUsed = frame_;
  return t.texture;
}

// Pixels in memory take precedence over a file path. A file that cannot be read, or an item with
// neither, ends in the missing-picture mark, while pixels without a texture draw nothing.
void SdlPainter::DrawImage(const DrawItem& item) {
  if (item.pixels || !item.imagePath.empty()) {
    int w = item.pixels ? item.pixels->width : 0, h = item.pixels ? item.pixels->height : 0;
    SDL_Texture* tex = item.pixels ? PixelTexture(item.pixels) : ImageTexture(item.imagePath, w, h);
    if (item.pixels && !tex) return;  // nothing to show yet
    if (tex) {
      SDL_Color s = ToSdl(item.color);
      SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
      SDL_SetTextureAlphaMod(tex, s.a);
      // Texture coordinates become source pixels: for a width of 256, a range of 0.25 to 0.5
      // starts at 64 and is 64 wide. The minimum of 1 keeps a very thin range from becoming an
      // empty rectangle.
      SDL_Rect src{static_cast<int>(item.uvMin.x * static_cast<float>(w)), static_cast<int>(item.uvMin.y * static_cast<float>(h)),
                   std::max(1, static_cast<int>((item.uvMax.x - item.uvMin.x) * static_cast<float>(w))),
                   std::max(1, static_cast<int>((item.uvMax.y - item.uvMin.y) * static_cast<float>(h)))};
      SDL_FRect dst{item.center.x - item.size.x * 0.5f, item.center.y - item.size.y * 0.5f, item.size.x, item.size.y};
      SDL_RenderCopyF(renderer_, tex, &src, &dst);
      return;
    }
  }
  // No picture to show: the missing-picture mark, a magenta box tinted as the picture would be.
  const Color& tint = item.color;
  FillRect(item.center, item.size, {tint.r, 0, tint.b, tint.a});
}

// Ages out pixel images, rendered text and measured widths. Pixel images also go as soon as their
// source is gone, as nobody can draw them again. File pictures are left to TrimImages.
void SdlPainter::EvictUnused() {
  for (auto it = pixelTextures_.begin(); it != pixelTextures_.end();) {
    if (frame_ - it->second.lastUsed > kCacheFrames || it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      // erase returns the next entry, so the iterator is advanced only when nothing was removed.
      it = pixelTextures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kCacheFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(widths_, [&](const auto& w) { return frame_ - w.second.lastUsed > kCacheFrames; });
}

}  // namespace platform
