#include "platform/render/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/render/sdl_painter.h"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing; only take one when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

  // Keep the 9:16 shape but fit the display's usable height.
  int width = options.width, height = options.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
    width = std::max(1, width * usable.h * 9 / 10 / height);
    height = usable.h * 9 / 10;
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // SDL's GL path would compile its dozen shader programs up front, most of them for video
  // formats the game never draws; under software GL they hold about 8 MB. The fixed-function
  // path draws the same pixels. A setting in the environment still decides.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_OPENGL_SHADERS, "0", SDL_HINT_DEFAULT);
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  w->vsync_ = options.vsync;
  w->painter_ = std::make_unique<SdlPainter>(w->renderer_);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(w->renderer_, &outW, &outH);
  const float opened = outH > 0 ? static_cast<float>(outW) / static_cast<float>(outH) : options.widestAspect;
  w->aspect_ = std::clamp(opened, options.narrowestAspect, options.widestAspect);
  w->FitScreen();
  return w;
}

void SdlWindow::FitScreen() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w < 1 || h < 1) {  // minimised
    screen_ = {};
    return;
  }
  // The tallest rectangle of the screen's shape that the window holds, centred.
  int sw = w, sh = static_cast<int>(std::lround(static_cast<float>(w) / aspect_));
  if (sh > h) {
    sh = h;
    sw = std::min(w, static_cast<int>(std::lround(static_cast<float>(h) * aspect_)));
  }
  screen_ = {(w - sw) / 2, (h - sh) / 2, sw, sh};
}

Vec2 SdlWindow::windowPixels() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

SdlWindow::~SdlWindow() {
  // The painter draws through the renderer and must be gone before it; the renderer in turn goes
  // before its window.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (imageStarted_) IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<WindowEvent> SdlWindow::PollEvents(int waitMs) {
  std::vector<WindowEvent> out;
  // Mouse positions come in window points; the screen lies in drawable pixels (more of them on
  // a high-density display).
  auto toScreen = [this](int x, int y) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return Vec2{static_cast<float>(x) * sx - static_cast<float>(screen_.x),
                static_cast<float>(y) * sy - static_cast<float>(screen_.y)};
  };
  SDL_Event e;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
  using K = WindowEvent::Kind;
  while (have) {
    switch (e.type) {
      case SDL_QUIT: out.push_back({K::CloseRequested, {}}); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.push_back({K::CloseRequested, {}}); break;
          case SDL_WINDOWEVENT_MINIMIZED: out.push_back({K::Minimized, {}}); break;
          case SDL_WINDOWEVENT_RESTORED: out.push_back({K::Restored, {}}); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({K::FocusGained, {}}); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({K::FocusLost, {}}); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            FitScreen();
            out.push_back({K::Resized, screenSize()});
            break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          out.push_back({K::MouseDown, toScreen(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          out.push_back({K::MouseUp, toScreen(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        out.push_back({K::MouseMove, toScreen(e.motion.x, e.motion.y)});
        break;
      default: break;
    }
    have = SDL_PollEvent(&e) != 0;
  }
  return out;
}

void SdlWindow::SetVSync(bool on) {
  if (on == vsync_) return;
  // Stored before SDL is asked, so a refused change is warned about once and not again on each
  // call with the same value.
  vsync_ = on;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) Log::Warning("[Render] vertical sync cannot change: {}", SDL_GetError());
}

void SdlWindow::DrawFrame(const DrawList& list) {
  // The bars beside the screen stay black; the frame is drawn inside the screen.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (screen_.w > 0 && screen_.h > 0) {
    const SDL_Rect screen{screen_.x, screen_.y, screen_.w, screen_.h};
    SDL_RenderSetViewport(renderer_, &screen);
    painter_->Draw(list);
    SDL_RenderSetViewport(renderer_, nullptr);  // the screenshot is of the whole window
  }
  if (!screenshotFile_.empty()) {
    screenshotOk_ = SaveScreenshot(screenshotFile_);
    screenshotTaken_ = true;
    screenshotFile_.clear();
  }
  SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& file) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The surface has the same format that is asked of SDL_RenderReadPixels below, so the pixels
  // land in it directly, row by row with its pitch.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error("[Render] screenshot: {}", SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (!ok) Log::Error("[Render] screenshot: cannot read the window: {}", SDL_GetError());
  // A failed read skips the PNG, so no file is written from an unfilled surface; both outcomes
  // still reach the SDL_FreeSurface below.
  if (ok && IMG_SavePNG(surface, file.c_str()) != 0) {
    Log::Error("[Render] screenshot: cannot write {}: {}", file, IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  if (ok) Log::Info("[Render] screenshot written to {}", file);
  return ok;
}

}  // namespace platform
