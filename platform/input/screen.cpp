/*
 * Holds the screen's size, density and optional safe area in one static state. Changes of size or
 * safe area are stored first and announced afterwards, so listeners already read the new values; a
 * density change is not announced. The listeners live apart from that state, so Reset keeps them
 * registered, and it does not call them.
 */
#include "platform/input/screen.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {
struct State {
  std::int32_t width = Screen::kDefaultWidth;
  std::int32_t height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
  std::optional<ScreenRect> safeArea;  // the whole screen when not set
};
State& S() {
  static State s;
  return s;
}
std::vector<std::function<void()>>& Listeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}
void Changed() {
  for (auto& l : Listeners()) l();
}
}  // namespace

std::int32_t Screen::width() { return S().width; }
std::int32_t Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

ScreenRect Screen::safeArea() {
  if (S().safeArea) return *S().safeArea;
  return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void Screen::SetSize(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen: size {} x {} refused; keeping {} x {}", width, height, S().width, S().height);
    return;
  }
  if (width == S().width && height == S().height) return;
  S().width = width;
  S().height = height;
  // Cleared before Changed runs, so that listeners see the whole new screen instead of an area set
  // for the old size.
  S().safeArea.reset();
  Changed();
}

void Screen::SetSafeArea(ScreenRect area) {
  // An unset area equals no rectangle, so setting the full screen explicitly still notifies once.
  if (S().safeArea == area) return;
  S().safeArea = area;
  Changed();
}

void Screen::AddChangeListener(std::function<void()> listener) { Listeners().push_back(std::move(listener)); }

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN, for which dpi > 0 is false, is refused too.
  if (!(dpi > 0) || !std::isfinite(dpi)) {
    Log::Warning("Screen: density {} refused; keeping {}", dpi, S().dpi);
    return;
  }
  S().dpi = dpi;
}

void Screen::Reset() { S() = State{}; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Screen::Reset);
