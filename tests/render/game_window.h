// The game's real window for a test run under a private X server (tests/render/with_xvfb.sh):
// opened, made the screen and the render backend; closing it detaches it again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

class GameWindow {
 public:
  // False (with the reason in `error`) when no window could open.
  bool Open(std::string& error, const platform::WindowOptions& options = {}) {
    window_ = platform::SdlWindow::Open(options, error);
    if (!window_) return false;
    platform::RenderSystem::SetScreenSize(window_->screenSize());
    platform::RenderSystem::SetBackend(window_.get());
    return true;
  }
  void Close() {
    platform::RenderSystem::SetBackend(nullptr);
    window_.reset();
  }
  ~GameWindow() { Close(); }

  // One frame seen twice: the window's screenshot, written to build/<file>, and the same draw
  // list painted by the software painter. `step` runs the frame. None (and a failure) when the
  // window wrote no picture.
  struct Frame {
    Frame(int w, int h, const std::string& file) : reference(w, h), shot(file) {}
    SurfacePainter reference;
    WindowShot shot;
  };
  std::unique_ptr<Frame> Capture(const std::string& file, const std::function<void()>& step) {
    const platform::Vec2 screen = window_->screenSize();
    const auto out = std::filesystem::path(LINKBATTLE_BINARY_DIR) / file;
    window_->RequestScreenshot(out.string());
    step();
    EXPECT_TRUE(window_->screenshotTaken() && window_->screenshotOk()) << file;
    auto frame = std::make_unique<Frame>(static_cast<int>(screen.x), static_cast<int>(screen.y), out.string());
    frame->reference.Draw(platform::RenderSystem::lastFrame());
    EXPECT_TRUE(frame->shot.ok()) << IMG_GetError();
    if (!window_->screenshotTaken() || !frame->shot.ok()) return nullptr;
    return frame;
  }

  platform::SdlWindow* operator->() const { return window_.get(); }
  explicit operator bool() const { return window_ != nullptr; }

 private:
  std::unique_ptr<platform::SdlWindow> window_;
};
