// The screen the game draws on: its size in pixels, the safe area inside it and its density, in
// this one place. Headless it is a portrait phone screen of 1080 x 1920; the window backend sets
// the real values when the window opens or changes size. Screen points are in pixels from the
// bottom-left corner, y up. The canvases refit themselves whenever the size or safe area changes.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/math.h"

namespace platform {

// An area of the screen in pixels; x, y is its bottom-left corner.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static std::int32_t width();
  static std::int32_t height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Dots per inch.
  static float dpi();
  // The part of the screen that no notch or rounded corner covers; the whole screen unless set.
  static ScreenRect safeArea();

  // Sizes below 1 pixel are refused with a log line and the old size stays. A new size resets the
  // safe area to the whole screen.
  static void SetSize(std::int32_t width, std::int32_t height);
  static void SetSafeArea(ScreenRect area);
  // Densities that are not above 0 are refused with a log line.
  static void SetDpi(float dpi);

  // Called after every change of the size or the safe area, in the order added; kept for the
  // whole process (the canvases refit through one).
  static void AddChangeListener(std::function<void()> listener);

  // Back to the headless screen (a reset point for tests).
  static void Reset();

  static constexpr std::int32_t kDefaultWidth = 1080;
  static constexpr std::int32_t kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 480;  // a typical phone's density
};

}  // namespace platform
