/*
 * Counts frames until a second is full, turns them into a rate and passes it through histories
 * that yield the averages, the minima and the label text. CheckFps closes the second and SetMinFps
 * does the bookkeeping, so the longest frame is cleared only after the text has used it. The label
 * is drawn from the stored text, which changes once per measured second.
 */
#include "perf/fps_display.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "analytics/analytics_manager.h"
#include "core/float_text.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"

PLATFORM_REGISTER_COMPONENT(FPSDisplay)

namespace {

std::string OneDecimal(float v) { return fmt::format("{:.1f}", v); }

template <std::size_t N>
void ShiftIn(std::array<float, N>& a, float v) {
  // Copying from the back keeps the overlapping values intact; the oldest one drops out.
  std::copy_backward(a.begin(), a.end() - 1, a.end());
  a[0] = v;
}

float MeanOfNewest(const std::array<float, 60>& a, std::size_t n) {
  float sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += a[i];
  return sum / static_cast<float>(n);
}

template <std::size_t N>
float Lowest(const std::array<float, N>& a, std::size_t n = N) {
  return *std::min_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

void FPSDisplay::OnCreate() {
  // Slots not yet measured hold 999, which keeps early averages high: after one real rate of 60
  // the 2-second mean is 529.5, so it does not pass for a low.
  aFps.fill(999);
  aMinFps2.fill(999);
  aMinFps5.fill(999);
  aMinFps15.fill(999);
  style = platform::Gui::styles().label;
  // Scales with the screen width: 40 at 1080 pixels, 53 at 1440.
  style.textSize = static_cast<std::int32_t>(static_cast<float>(platform::Screen::width()) / 1080.0f * 40.0f);
  style.alignment = platform::TextAnchor::MiddleLeft;
  style.bold = true;
}

void FPSDisplay::OnEnable() { StartRoutine(StartAfterDelay()); }

platform::Routine FPSDisplay::StartAfterDelay() {
  co_await platform::WaitSeconds(StartDelaySec);
  inUse = true;
}

void FPSDisplay::OnUpdate() {
  if (inUse) CheckFps(platform::Time::deltaTime());
}

void FPSDisplay::OnGui() { platform::Gui::LabelAt({10, 10, 200, 150}, sResult, style); }

void FPSDisplay::CheckFps(float dt) {
  frameNum += 1;
  timer += dt;
  if (dt > maxDelayTime) maxDelayTime = dt;
  // Dividing by the real time corrects the overshoot: 61 frames in 1.01 s give about 60.4.
  if (timer >= 1) {
    avgFrameRate = static_cast<float>(frameNum) / timer;
    frameNum = 0;
    timer = 0;
    cnt += 1;
    SetMinFps();
    maxDelayTime = 0;
  }
}

void FPSDisplay::SetMinFps() {
  ShiftIn(aFps, avgFrameRate);
  const float a2 = MeanOfNewest(aFps, 2), a5 = MeanOfNewest(aFps, 5), a15 = MeanOfNewest(aFps, 15);
  ShiftIn(aMinFps2, a2);
  ShiftIn(aMinFps5, a5);
  ShiftIn(aMinFps15, a15);
  if (avgFrameRate < minFps) minFps = avgFrameRate;
  if (a2 < minFps2) minFps2 = a2;
  if (a5 < minFps5) minFps5 = a5;
  if (a15 < minFps15) minFps15 = a15;

  if (cnt % 60 == 0) {
    Velmora::Analytics::AnalyticsManager::Log("perf_sample", "avg_fps", static_cast<std::int64_t>(std::nearbyint(avgFrameRate)),
                                              "min_fps", static_cast<std::int64_t>(std::nearbyint(minFps)));
  }

  sResult = "FPS : " + OneDecimal(avgFrameRate) + "\tMdt : " + FloatText(maxDelayTime) + "\tminFps : " + FloatText(minFps);
  if (cnt >= 5) sResult += "\nmin - 2 : " + OneDecimal(minFps2) + "\t5 : " + OneDecimal(minFps5);
  if (cnt >= 15) sResult += "\t15 : " + OneDecimal(minFps15);
  // Thirty seconds hold 29 full 2-second windows, 26 of 5 seconds and 16 of 15, which are the
  // array sizes. By now the averages that included 999 have been shifted out.
  if (cnt >= 30)
    sResult += "\n30S - 1 : " + OneDecimal(Lowest(aFps, 30)) + "\t2 : " + OneDecimal(Lowest(aMinFps2)) + "\t5 : " +
               OneDecimal(Lowest(aMinFps5)) + "\t15 : " + OneDecimal(Lowest(aMinFps15));
}
