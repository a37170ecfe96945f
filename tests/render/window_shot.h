// A window's screenshot read back, to check that the window shows a frame's parts as the
// software painter draws the same frame.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/draw_list.h"
#include "tests/render/surface_painter.h"

class WindowShot {
 public:
  explicit WindowShot(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
  }
  ~WindowShot() {
    if (shot_) SDL_FreeSurface(shot_);
  }
  WindowShot(const WindowShot&) = delete;
  WindowShot& operator=(const WindowShot&) = delete;

  bool ok() const { return shot_ != nullptr; }
  int width() const { return shot_->w; }
  int height() const { return shot_->h; }
  SDL_Color Pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 255};
    SDL_GetRGB(static_cast<const Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x], shot_->format, &c.r, &c.g, &c.b);
    return c;
  }
  // Pixels inside the rectangle (clipped to the picture) that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, shot_->h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, shot_->w); ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x], shot_->format, &r, &g, &b);
        if (r + g + b > 60) ++n;
      }
    return n;
  }
  // The item's box lights as many pixels in the window as in the reference drawing (within
  // 10 %), and at least `minLit` there.
  void ExpectDrawnAlike(const SurfacePainter& reference, const platform::DrawItem& item, int minLit,
                        const std::string& name) const {
    const int x0 = std::max(static_cast<int>(item.center.x - item.size.x / 2), 0);
    const int x1 = std::min(static_cast<int>(item.center.x + item.size.x / 2), shot_->w);
    const int y0 = std::max(static_cast<int>(item.center.y - item.size.y / 2), 0);
    const int y1 = std::min(static_cast<int>(item.center.y + item.size.y / 2), shot_->h);
    const int want = reference.Lit(x0, y0, x1, y1);
    EXPECT_GT(want, minLit) << name;
    EXPECT_NEAR(Lit(x0, y0, x1, y1), want, want * 0.1) << name;
  }

 private:
  SDL_Surface* shot_ = nullptr;
};
