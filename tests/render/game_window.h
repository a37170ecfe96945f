// The game's real window for a test run under a private X server (tests/render/with_xvfb.sh):
// opened, made the screen and the render backend; closing it detaches it again.
#pragma once

#include <memory>
#include <string>

#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"

class GameWindow {
 public:
  // False (with the reason in `error`) when no window could open.
  bool Open(std::string& error) {
    window_ = platform::SdlWindow::Open(platform::WindowOptions{}, error);
    if (!window_) return false;
    platform::RenderSystem::SetScreenSize(window_->drawableSize());
    platform::RenderSystem::SetBackend(window_.get());
    return true;
  }
  void Close() {
    platform::RenderSystem::SetBackend(nullptr);
    window_.reset();
  }
  ~GameWindow() { Close(); }

  platform::SdlWindow* operator->() const { return window_.get(); }
  explicit operator bool() const { return window_ != nullptr; }

 private:
  std::unique_ptr<platform::SdlWindow> window_;
};
