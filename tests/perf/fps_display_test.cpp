// The frame-rate label: its texts, its game-time measurement and its periodic event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "perf/fps_display.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/ui/gui.h"
#include "tests/support/headless_world.h"
#include "tests/support/recording_analytics.h"
#include "tests/support/test_seam.h"

using Velmora::Analytics::AnalyticsManager;

namespace {

// An integer parameter of a sent event, -99 when missing.
std::int64_t Param(const testsupport::SentAnalytics& e, const char* key) {
  // Two lookups can fail, a missing key and a value of another type, and both give -99. A rate
  // sent as a floating-point number would therefore read as missing here.
  const auto* v = e.params.Find(key);
  const auto* i = v ? std::get_if<std::int64_t>(&v->storage()) : nullptr;
  return i ? *i : -99;
}

class FrameRateLabel : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // The recorder puts the sent events into `sent`, which the tests read back.
    TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(sent), "user");
    display = platform::Object::Create("FPS")->AddComponent<FPSDisplay>();
  }
  // Steps `seconds` of game time at `perSecond` frames a second (exact binary steps).
  void Seconds(int seconds, int perSecond) { Step(seconds * perSecond, 1.0 / perSecond); }
  void StartMeasuring() {
    // 47 * 0.125 s is 5.875 s, just short of the 6 s wait. The loop below then steps to the exact
    // frame on which measuring begins, so the tests count whole seconds from there.
    Step(47, 0.125);
    ASSERT_FALSE(display->inUse) << "nothing is measured for the first 6 s";
    while (!display->inUse) Step(1, 0.125);
  }

  std::vector<testsupport::SentAnalytics> sent;
  FPSDisplay* display = nullptr;
};

TEST_F(FrameRateLabel, TextsGrowLinesAsTheMeasuredSecondsAddUp) {
  StartMeasuring();
  Seconds(4, 8);
  EXPECT_EQ(display->sResult, "FPS : 8.0\tMdt : 0.125\tminFps : 8");
  Seconds(1, 4);
  // The slow fifth second brings in the second line: (8 + 4) / 2 = 6.0 and (4 * 8 + 4) / 5 = 7.2.
  EXPECT_EQ(display->sResult, "FPS : 4.0\tMdt : 0.25\tminFps : 4\nmin - 2 : 6.0\t5 : 7.2");
  Seconds(10, 8);
  EXPECT_EQ(display->cnt, 15);
  // The 15-second figure joins once 15 seconds are counted: (14 * 8 + 4) / 15 = 7.73, shown as
  // 7.7.
  EXPECT_EQ(display->sResult, "FPS : 8.0\tMdt : 0.125\tminFps : 4\nmin - 2 : 6.0\t5 : 7.2\t15 : 7.7");
  Seconds(15, 8);
  EXPECT_EQ(display->sResult,
            "FPS : 8.0\tMdt : 0.125\tminFps : 4\nmin - 2 : 6.0\t5 : 7.2\t15 : 7.7\n30S - 1 : 4.0\t2 : 6.0\t5 : 7.2\t15 : 7.7");
  // 26 more seconds push the slow one out of the 30-second minima; the running ones keep it.
  Seconds(26, 8);
  EXPECT_EQ(display->sResult,
            "FPS : 8.0\tMdt : 0.125\tminFps : 4\nmin - 2 : 6.0\t5 : 7.2\t15 : 7.7\n30S - 1 : 8.0\t2 : 8.0\t5 : 8.0\t15 : 8.0");
}

TEST_F(FrameRateLabel, ItMeasuresGameTime) {
  StartMeasuring();
  platform::Time::SetTimeScale(0.5f);
  // 16 frames of 0.125 s are 2 real seconds but one game second at half speed, so that second
  // holds 16 frames.
  Step(16, 0.125);
  EXPECT_EQ(display->cnt, 1);
  EXPECT_EQ(display->avgFrameRate, 16) << "twice the 8 real frames a second";
  platform::Time::SetTimeScale(0);
  Step(200, 0.125);
  EXPECT_EQ(display->cnt, 1) << "a stopped clock never completes a second";
  // The 16 steps of 0.0625 s added up to exactly 1, so no remainder is left in the timer, and a
  // zero time scale adds nothing to it.
  EXPECT_EQ(display->timer, 0);
}

TEST_F(FrameRateLabel, EveryShownValueStartsAt999) {
  StartMeasuring();
  Seconds(1, 8);
  // One measured second of 8 and four places still at 999 give 4004 / 5 = 800.8.
  EXPECT_EQ(display->minFps5, (8 + 4 * 999) / 5.0f) << "unfilled places never lower the minimum";
  EXPECT_EQ(display->minFps15, (8 + 14 * 999) / 15.0f);
}

TEST_F(FrameRateLabel, EverySixtiethSecondSendsTheRatesRoundedHalfToEven) {
  // 58.5 frames a second: 117 frames of which the last takes 2 s.
  auto second = [this](int frames) {
    // Calling CheckFps directly bypasses the start-up wait. The frames of zero length only raise
    // the count, and the last one closes the second: 117 frames / 2 s = 58.5.
    for (int i = 1; i < frames; ++i) display->CheckFps(0);
    display->CheckFps(2);
  };
  for (int s = 0; s < 59; ++s) second(117);
  EXPECT_TRUE(sent.empty());
  second(119);  // 59.5
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "perf_sample");
  // The average sent is the rate of the sixtieth second alone, 59.5, which rounds to 60; a mean
  // over the whole minute would be about 58.5.
  EXPECT_EQ(Param(sent[0], "avg_fps"), 60);
  // 58.5 goes to the even 58. This value tells the rounding apart from half-up, which would give
  // 59; 59.5 and 61.5 round the same way under both.
  EXPECT_EQ(Param(sent[0], "min_fps"), 58);
  for (int s = 0; s < 59; ++s) second(117);
  EXPECT_EQ(sent.size(), 1u);
  second(123);  // 61.5
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Param(sent[1], "avg_fps"), 62);
}

TEST_F(FrameRateLabel, TheLabelSitsTopLeftInBoldAtTheScreensScale) {
  // The size has to be set before the component is created, because the one from SetUp already
  // exists; hence the second label for the style checks.
  platform::Screen::SetSize(540, 960);
  auto* late = platform::Object::Create("FPS2")->AddComponent<FPSDisplay>();
  EXPECT_EQ(late->style.textSize, 20);
  EXPECT_TRUE(late->style.bold);
  EXPECT_EQ(late->style.alignment, platform::TextAnchor::MiddleLeft);
  // Setting the text by hand lets one frame draw the label without measuring first.
  display->sResult = "FPS : 8.0";
  Step();
  const auto& commands = platform::Gui::commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].text, "FPS : 8.0");
  EXPECT_EQ(commands[0].rect.x, 10);
  EXPECT_EQ(commands[0].rect.y, 10);
  EXPECT_EQ(commands[0].rect.width, 200);
  EXPECT_EQ(commands[0].rect.height, 150);
}

}  // namespace
