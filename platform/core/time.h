// The clocks the game reads. The engine advances them once a frame from its clock source
// (clock_source.h), so nothing reads the wall clock behind a test's back.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Scaled seconds since the last frame (0 while the time scale is 0).
  static float deltaTime();
  // Real seconds since the last frame.
  static float unscaledDeltaTime();
  // Scaled seconds since start-up, at the start of this frame.
  static float time();
  static double timeAsDouble();
  // Real seconds since start-up, at the start of this frame.
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  // Real seconds since start-up, read live from the clock source.
  static double realtimeSinceStartup();
  // Frames begun since start-up (1 during the first frame).
  static std::int32_t frameCount();

  // The one global time scale; anyone may write it. Negative values are taken as 0.
  static float timeScale();
  static void SetTimeScale(float scale);

  // The longest real step one frame may take; longer gaps (a debugger, a stall) are clipped.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
};

}  // namespace platform
