// The on-screen frame-rate label: once measuring has begun (6 s of game time after it is
// enabled) it measures the frame rate every second of game time, keeps the running and
// 30-second minima of the 1-, 2-, 5- and 15-second averages, shows them in the top-left corner
// and sends "perf_sample" every 60th second.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/ui/gui.h"

class FPSDisplay : public platform::Component {
  PLATFORM_COMPONENT(FPSDisplay)

 public:
  static constexpr float StartDelaySec = 6;  // game time before measuring begins

  bool inUse = false;       // measuring has begun
  std::int32_t frameNum = 0;  // frames in the current second
  float timer = 0;          // game time counted in the current second
  float maxDelayTime = 0;   // longest frame of the current second
  std::int32_t cnt = 0;     // completed one-second measurements
  float avgFrameRate = 0;   // the last second's rate
  std::array<float, 60> aFps{};      // one-second rates, newest first
  std::array<float, 29> aMinFps2{};  // 2-second averages, newest first
  std::array<float, 26> aMinFps5{};  // 5-second averages
  std::array<float, 16> aMinFps15{};  // 15-second averages
  float minFps = 999, minFps2 = 999, minFps5 = 999, minFps15 = 999;
  std::string sResult;  // the label text
  platform::GuiStyle style;

  // One frame's measurement with its game-time duration.
  void CheckFps(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnGui() override;

 private:
  platform::Routine StartAfterDelay();
  void SetMinFps();
};
