#include "platform/input/screen.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {
struct State {
  std::int32_t width = Screen::kDefaultWidth;
  std::int32_t height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::int32_t Screen::width() { return S().width; }
std::int32_t Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

void Screen::SetSize(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen: size {} x {} refused; keeping {} x {}", width, height, S().width, S().height);
    return;
  }
  S().width = width;
  S().height = height;
}

void Screen::SetDpi(float dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) {
    Log::Warning("Screen: density {} refused; keeping {}", dpi, S().dpi);
    return;
  }
  S().dpi = dpi;
}

void Screen::Reset() { S() = State{}; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Screen::Reset);
