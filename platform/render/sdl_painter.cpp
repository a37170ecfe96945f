#include "platform/render/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"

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
  for (size_t i = 0; i < outline.size(); ++i) {
    v.push_back(Vertex(center, c));
    v.push_back(Vertex(outline[i], c));
    v.push_back(Vertex(outline[(i + 1) % outline.size()], c));
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

int ArcSegments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 12, 96); }

}  // namespace

const std::string& SdlPainter::FontPath() {
  static const std::string path = [] {
    for (const char* candidate : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                  "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"}) {
      std::error_code ec;
      if (std::filesystem::exists(candidate, ec)) return std::string(candidate);
    }
    return std::string();
  }();
  return path;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit()) {
    if (TTF_Init() == 0) ttfStarted_ = true;
    else Log::Error("[Render] the font library did not start: {}", TTF_GetError());
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : images_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

void SdlPainter::Draw(const DrawList& list) {
  ++frame_;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : list.items) {
    switch (item.kind) {
      case DrawKind::Clear: {
        SDL_Color c = ToSdl(item.color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
        break;
      }
      case DrawKind::Rect: FillRect(item.center, item.size, item.color); break;
      case DrawKind::RoundedRect: FillRoundedRect(item.center, item.size, item.cornerRadius, item.color); break;
      case DrawKind::Circle: FillCircle(item.center, item.size.x * 0.5f, item.color); break;
      case DrawKind::Polyline: DrawPolyline(item); break;
      case DrawKind::Text: DrawText(item.text, item.center, item.fontPixels, item.color, item.outlineColor); break;
      case DrawKind::Image: DrawImage(item); break;
    }
  }
  if (frame_ % kCacheFrames == 0) EvictUnused();
}

void SdlPainter::FillRect(Vec2 center, Vec2 size, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_FRect r{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::FillRoundedRect(Vec2 center, Vec2 size, float radius, Color c) {
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  if (radius < 1) {
    FillRect(center, size, c);
    return;
  }
  Vec2 half = size * 0.5f - Vec2{radius, radius};
  const Vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
  int seg = std::max(3, ArcSegments(radius) / 4);
  std::vector<Vec2> outline;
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

void SdlPainter::DrawPolyline(const DrawItem& item) {
  const auto& p = item.points;
  const size_t n = p.size();
  if (n < 2 || item.widths.size() != n) return;
  auto colorAt = [&](size_t i) { return Color::Lerp(item.color, item.endColor, static_cast<float>(i) / static_cast<float>(n - 1)); };
  std::vector<SDL_Vertex> v;
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec2 d = p[i + 1] - p[i];
    float len = d.Length();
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

TTF_Font* SdlPainter::Font(int pixels, int outline) {
  auto key = std::pair{pixels, outline};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (!FontPath().empty() && TTF_WasInit()) {
    font = TTF_OpenFontIndex(FontPath().c_str(), pixels, 0);
    if (!font) Log::Error("[Render] cannot open the font {}: {}", FontPath(), TTF_GetError());
    else if (outline > 0) TTF_SetFontOutline(font, outline);
  } else if (!warnedNoFont_) {
    warnedNoFont_ = true;
    Log::Error("[Render] no font with CJK glyphs is installed (fonts-noto-cjk); text is not drawn");
  }
  fonts_[key] = font;
  return font;
}

SdlPainter::CachedTexture* SdlPainter::TextTexture(const std::string& text, int pixels, int outline) {
  TextKey key{text, pixels, outline};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = Font(pixels, outline);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    CachedTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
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

void SdlPainter::DrawText(const std::string& text, Vec2 center, float pixels, Color color, Color outline) {
  if (text.empty()) return;
  int px = std::clamp(static_cast<int>(std::lround(pixels)), 4, 512);
  auto blit = [&](CachedTexture* t, Color c) {
    if (!t) return;
    SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(t->texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t->texture, s.a);
    SDL_FRect dst{center.x - static_cast<float>(t->w) * 0.5f, center.y - static_cast<float>(t->h) * 0.5f,
                  static_cast<float>(t->w), static_cast<float>(t->h)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  };
  if (outline.a > 0) blit(TextTexture(text, px, std::max(1, px / 12)), outline);
  blit(TextTexture(text, px, 0), color);
}

SDL_Texture* SdlPainter::ImageTexture(const std::string& path, int& w, int& h) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    CachedTexture t;
    t.texture = IMG_LoadTexture(renderer_, path.c_str());
    if (!t.texture) Log::Warning("[Render] cannot read the picture {}: {}", path, IMG_GetError());
    else SDL_QueryTexture(t.texture, nullptr, nullptr, &t.w, &t.h);
    it = images_.emplace(path, t).first;  // a failed file is not read again every frame
  }
  it->second.lastUsed = frame_;
  w = it->second.w;
  h = it->second.h;
  return it->second.texture;
}

void SdlPainter::DrawImage(const DrawItem& item) {
  if (!item.imagePath.empty()) {
    int w = 0, h = 0;
    if (SDL_Texture* tex = ImageTexture(item.imagePath, w, h)) {
      SDL_Color s = ToSdl(item.color);
      SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
      SDL_SetTextureAlphaMod(tex, s.a);
      SDL_FRect dst{item.center.x - item.size.x * 0.5f, item.center.y - item.size.y * 0.5f, item.size.x, item.size.y};
      SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
      return;
    }
  }
  // A generated picture: the shape in its colour, the label on top in a contrasting shade.
  if (item.round) FillCircle(item.center, 0.5f * std::min(item.size.x, item.size.y), item.color);
  else FillRoundedRect(item.center, item.size, item.cornerRadius, item.color);
  if (!item.text.empty()) {
    float luminance = 0.299f * item.color.r + 0.587f * item.color.g + 0.114f * item.color.b;
    Color ink = luminance > 0.6f ? Color{0.1f, 0.1f, 0.1f, item.color.a} : Color{1, 1, 1, item.color.a};
    DrawText(item.text, item.center, std::min(item.size.y * 0.45f, item.size.x * 0.3f), ink, Color::Clear());
  }
}

void SdlPainter::EvictUnused() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kCacheFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
