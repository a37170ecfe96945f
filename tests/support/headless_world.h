// A fresh headless engine per test: every process-wide state reset (platform/core/reset_hooks.h),
// manual clock, seeded engine random, a log capture and a temporary data folder. Step() advances
// fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/clock_source.h"
#include "platform/core/engine.h"
#include "tests/support/log_capture.h"

namespace testsupport {

class HeadlessWorld : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The app started again on the same data folder: every process-wide state reset and a new
  // engine, the log capture kept.
  void Restart();

  // Runs `frames` frames of `step` seconds each.
  void Step(int frames = 1, double step = 1.0 / 60.0) { platform::Engine::Get().StepFrames(frames, step); }
  platform::Engine& engine() { return platform::Engine::Get(); }
  // The engine's real-time source: Advance moves real time without running a frame.
  platform::ManualClock& realClock() { return *realClock_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();

 private:
  std::filesystem::path dataDir_;
  platform::ManualClock* realClock_ = nullptr;  // owned by the engine
};

// A unique empty folder under the system's temporary directory, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace testsupport
