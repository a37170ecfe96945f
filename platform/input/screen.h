// The screen the game draws on: its size in pixels and its density. Headless it is a portrait
// phone screen of 1080 x 1920; the window backend sets the real values when the window opens or
// changes size. Screen points are in pixels from the bottom-left corner, y up.
#pragma once

#include <cstdint>

namespace platform {

class Screen {
 public:
  static std::int32_t width();
  static std::int32_t height();
  // Dots per inch.
  static float dpi();

  // Sizes below 1 pixel are refused with a log line and the old size stays.
  static void SetSize(std::int32_t width, std::int32_t height);
  // Densities that are not above 0 are refused with a log line.
  static void SetDpi(float dpi);

  // Back to the headless screen (a reset point for tests).
  static void Reset();

  static constexpr std::int32_t kDefaultWidth = 1080;
  static constexpr std::int32_t kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 480;  // a typical phone's density
};

}  // namespace platform
