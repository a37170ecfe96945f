// A software renderer over a memory surface, so that drawing can be checked pixel by pixel
// without a display.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/sdl_painter.h"

class SurfacePainter {
 public:
  SurfacePainter(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    painter_ = std::make_unique<platform::SdlPainter>(renderer_);
  }
  ~SurfacePainter() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  // Clears to black, then draws the list.
  void Draw(const platform::DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    painter_->Draw(list);
    SDL_RenderPresent(renderer_);
  }

  SDL_Color Pixel(int x, int y) const {
    Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SDL_Surface* surface() const { return surface_; }
  const platform::SdlPainter& painter() const { return *painter_; }
  // The surface's pixels equal another surface's of the same size.
  bool SamePixels(const SurfacePainter& other) const {
    if (surface_->w != other.surface_->w || surface_->h != other.surface_->h) return false;
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x) {
        SDL_Color a = Pixel(x, y), b = other.Pixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
      }
    return true;
  }
  // Pixels inside the rectangle that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        SDL_Color c = Pixel(x, y);
        if (c.r + c.g + c.b > 60) ++n;
      }
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::SdlPainter> painter_;
};
