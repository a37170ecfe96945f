// Draws a draw list with SDL's 2D renderer: filled shapes, strips, UTF-8 text in every
// language of the game (through a font with CJK glyphs) and pictures from files. Works on a
// window's renderer and on a software renderer over a surface (tests, no display needed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlPainter {
 public:
  // `renderer` must outlive the painter. Initialises the font library when needed.
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Draws every item in order (no present).
  void Draw(const DrawList& list);

  // The font file used for text; "" when none of the known fonts is installed.
  static const std::string& FontPath();

  // What the painter holds now (tests).
  struct Held {
    int fontFaces = 0;              // open faces of the font
    int fileTextures = 0;           // pictures read from files
    std::size_t fileTextureBytes = 0;
  };
  Held held() const;
  // File textures kept at most (bytes of their pixels); the least recently drawn go first.
  static constexpr std::size_t kFileTextureBudget = 32u << 20;

 private:
  struct TextKey {
    std::string text;
    int pixels;
    int outline;
    bool bold;
    auto operator<=>(const TextKey&) const = default;
  };
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::int64_t lastUsed = 0;
  };
  // The one open face of the font; its size, weight and outline are set as each use needs
  // them, so every size and style shares it (each face of the font file holds megabytes).
  struct Face {
    TTF_Font* font = nullptr;
    bool failed = false;  // the face could not be opened; not tried again
    int pixels = 0;       // the size, outline and weight it is set to
    int outline = 0;
    bool bold = false;
  };
  struct WidthKey {
    std::string text;
    int pixels;
    bool bold;
    auto operator<=>(const WidthKey&) const = default;
  };
  struct CachedWidth {
    int width = 0;
    std::int64_t lastUsed = 0;
  };

  void FillRect(Vec2 center, Vec2 size, Color c);
  void FillRoundedRect(Vec2 center, Vec2 size, float radius, Color c);
  void FillCircle(Vec2 center, float radius, Color c);
  void DrawPolyline(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawImage(const DrawItem& item);
  // The face of the style, set to `pixels` and `outline`; nullptr when there is no font.
  TTF_Font* Font(int pixels, int outline, bool bold);
  // Measurements, kept like the textures: a frame whose texts are all known asks the font nothing.
  int TextWidth(const std::string& text, int pixels, bool bold);
  int LineSkip(int pixels, bool bold);
  CachedTexture* TextTexture(const std::string& text, int pixels, int outline, bool bold);
  SDL_Texture* ImageTexture(const std::string& path, int& w, int& h);
  SDL_Texture* PixelTexture(const std::shared_ptr<const PixelImage>& pixels);
  // Drops the least recently drawn file textures (never this frame's) while over the budget.
  void TrimImages();
  void EvictUnused();

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  Face face_;
  std::map<WidthKey, CachedWidth> widths_;
  std::map<std::pair<int, bool>, int> lineSkips_;
  std::map<TextKey, CachedTexture> texts_;
  std::map<std::string, CachedTexture> images_;
  std::size_t imageBytes_ = 0;  // of the file textures held
  // Textures of pictures made at run time, re-uploaded when their version moves on.
  struct CachedPixels {
    std::weak_ptr<const PixelImage> source;  // a new picture at the same address is not this one
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
  };
  std::map<const PixelImage*, CachedPixels> pixelTextures_;
  std::int64_t frame_ = 0;
  bool warnedNoFont_ = false;
};

}  // namespace platform
