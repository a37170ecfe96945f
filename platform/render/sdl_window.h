// The desktop window: a resizable portrait window with SDL's 2D renderer, its event pump, vertical
// sync and PNG screenshots. It is the render backend while the game plays on the desktop.
//
// The game draws on a screen of one shape inside the window: the window's shape when it opens,
// brought into the range the game's screen fitting lays out, and kept while the window is resized
// (scenes fit themselves to the screen once, when they load). The screen is the largest rectangle
// of that shape in the window, centred, with black bars beside or above and below it; mouse
// positions are given in the screen's pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/render/window_event.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlPainter;

struct WindowOptions {
  std::string title = "Link Battle";  // window title (UTF-8)
  int width = 540;                     // wanted size in pixels, 9:16; shrunk to fit the display
  int height = 960;
  bool vsync = true;                   // tie presents to the display refresh
  // The screen's shape (width / height) is the opened window's, held within these: from the
  // tallest phone the fitting handles (1080 x 2400) to the 9:16 portrait the menus are laid out
  // for (a wider screen would cut them off at the bottom).
  float narrowestAspect = 0.45f;
  float widestAspect = 0.5625f;
};

class SdlWindow : public RenderBackend {
 public:
  // Starts SDL video and opens the window; nullptr with `error` set when there is no display.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Every pending event, translated; `waitMs` > 0 waits that long for the first one. Mouse
  // positions are in the screen's pixels from its top-left corner (outside it over the bars).
  std::vector<WindowEvent> PollEvents(int waitMs = 0);
  // Follows the game's setting (0: off); does nothing when it is already so.
  void SetVSync(bool on);
  // The game's screen in pixels: the part of the window it draws in.
  Vec2 screenSize() const { return {static_cast<float>(screen_.w), static_cast<float>(screen_.h)}; }
  // The whole window's drawable area in pixels, bars included.
  Vec2 windowPixels() const;
  // Where the screen's top-left corner lies in the window, in pixels.
  Vec2 screenOrigin() const { return {static_cast<float>(screen_.x), static_cast<float>(screen_.y)}; }
  // Asks for a new window size in pixels, as a user dragging its border would; the change
  // arrives as an event.
  void Resize(int width, int height);

  // Draws and presents a frame; writes the pending screenshot first, if any.
  void DrawFrame(const DrawList& list) override;
  // The next drawn frame is also written to `file` as PNG.
  void RequestScreenshot(std::string file) { screenshotFile_ = std::move(file); }
  // False when the latest screenshot could not be written (logged).
  bool screenshotOk() const { return screenshotOk_; }
  bool screenshotTaken() const { return screenshotTaken_; }

 private:
  SdlWindow() = default;
  bool SaveScreenshot(const std::string& file);
  // Places the screen in the window's current drawable area.
  void FitScreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
  bool vsync_ = false;
  float aspect_ = 0.5625f;  // the screen's width / height, fixed when the window opens
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
  } screen_;  // in drawable pixels
  std::string screenshotFile_;
  bool screenshotOk_ = true;
  bool screenshotTaken_ = false;
  bool imageStarted_ = false;
};

}  // namespace platform
