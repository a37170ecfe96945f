// The stacked HP bar: how lines, images, colours and the counter follow the HP, and how a drain
// runs line by line on real time; and the chaser that stands on its target once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/health_bar_controller.h"
#include "battle/target_chaser.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

const Color kColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};

class HealthBar : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Object* root = CreateUiObject("Bar");
    bar = root->AddComponent<HealthBarController>();
    Object* lines = CreateUiObject("Lines", root);
    for (int i = 0; i < 3; ++i) {
      auto* image = CreateUiObject("Line" + std::to_string(i), lines)->AddComponent<Image>();
      image->SetType(Image::Type::Filled);
      images.push_back(image);
      bar->hpBars.emplace_back(image);
    }
    counter = CreateUiObject("Count", root)->AddComponent<Text>();
    bar->lineNumText = counter;
    UseColors(3);
  }

  void UseColors(int n) { bar->hpColor.assign(kColors, kColors + n); }
  float Fill(int i) const { return images[static_cast<std::size_t>(i)]->fillAmount(); }
  Color ColorOf(int i) const { return images[static_cast<std::size_t>(i)]->color(); }
  int Sibling(int i) const { return images[static_cast<std::size_t>(i)]->transform().GetSiblingIndex(); }
  // The image drawn on top (the last sibling).
  int Top() const {
    for (int i = 0; i < 3; ++i)
      if (Sibling(i) == 2) return i;
    return -1;
  }

  // Steps frames of `dt` real seconds until the drain ends; the real time at which the top
  // line changed each time, then the time the drain ended.
  std::vector<double> DrainTimes(double dt) {
    std::vector<double> times;
    double start = Time::unscaledTimeAsDouble();
    std::int32_t line = bar->lineNum;
    for (int guard = 0; bar->onHpChanging && guard < 100000; ++guard) {
      Step(1, dt);
      if (bar->lineNum != line) {
        times.push_back(Time::unscaledTimeAsDouble() - start);
        line = bar->lineNum;
      }
    }
    times.push_back(Time::unscaledTimeAsDouble() - start);
    return times;
  }

  HealthBarController* bar = nullptr;
  Text* counter = nullptr;
  std::vector<Image*> images;
};

TEST_F(HealthBar, ARebuildShowsTheTopThreeLinesWithTheirColoursAndTheCountBelowTheTop) {
  struct Case {
    std::int32_t hp;
    std::int32_t lines;
    int top;          // image on top
    float topFill;
    const char* counter;
  };
  for (Case c : {Case{250, 3, 2, 0.5f, "X02"}, Case{300, 3, 2, 1, "X02"}, Case{100, 1, 0, 1, ""}}) {
    bar->InitHpBar(c.hp, 100);
    EXPECT_EQ(bar->lineNum, c.lines) << c.hp;
    EXPECT_EQ(Top(), c.top) << c.hp;
    EXPECT_FLOAT_EQ(Fill(c.top), c.topFill) << c.hp;
    EXPECT_EQ(counter->text(), c.counter) << c.hp;
  }
  bar->InitHpBar(250, 100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ColorOf(i), kColors[i]) << "line " << i + 1;
  EXPECT_FLOAT_EQ(Fill(0), 1);
  EXPECT_FLOAT_EQ(Fill(1), 1);

  bar->InitHpBar(0, 100);
  EXPECT_EQ(bar->lineNum, 0);
  EXPECT_EQ(counter->text(), "");
}

TEST_F(HealthBar, TwelveLinesOfFiveColoursDrawTheTopLineWithImageTwoInColourOne) {
  UseColors(5);
  bar->InitHpBar(1200, 100);
  EXPECT_EQ(bar->lineNum, 12);
  EXPECT_EQ(bar->frontIdx, 2);
  EXPECT_EQ(Top(), 2);
  EXPECT_EQ(ColorOf(2), kColors[1]);
  // Lines 10 and 11 below it: image 0 in colour 4, image 1 in colour 0.
  EXPECT_EQ(ColorOf(0), kColors[4]);
  EXPECT_EQ(ColorOf(1), kColors[0]);
  EXPECT_EQ(counter->text(), "X11");
}

TEST_F(HealthBar, AHitWithinTheLastLinesDrainsAndSendsTheEmptiedImageBackTransparent) {
  bar->InitHpBar(250, 100);
  bar->GetDamage(50);
  EXPECT_TRUE(bar->onHpChanging);
  Step(30, 1.0 / 1000);  // 30 ms in: 0.5 → 0 over 0.125 s
  EXPECT_NEAR(Fill(2), 0.5f - 0.5f * 0.030f / 0.125f, 1e-4);

  std::vector<double> times = DrainTimes(1.0 / 1000);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0] + 0.030, 0.125, 0.003) << "the half line drains in 0.125 s";
  EXPECT_FALSE(bar->onHpChanging) << "a full line with nothing left over counts as reached";
  EXPECT_EQ(bar->lineNum, 2);
  EXPECT_EQ(Sibling(2), 0) << "the emptied image goes to the back";
  EXPECT_EQ(ColorOf(2), Color::Clear()) << "no line that low: transparent black";
  EXPECT_FLOAT_EQ(Fill(2), 1);
  EXPECT_EQ(Top(), 1);
  EXPECT_FLOAT_EQ(Fill(1), 1);
  EXPECT_EQ(counter->text(), "X01");
}

TEST_F(HealthBar, ABigHitDrainsLineByLineFasterWhileManyLinesRemain) {
  bar->InitHpBar(1000, 100);
  EXPECT_EQ(counter->text(), "X09");
  bar->GetDamage(950);
  const double dt = 1.0 / 2000;
  std::vector<double> times = DrainTimes(dt);
  // Nine lines go, then the last drains from full to half.
  const double segments[] = {0.15, 0.06, 0.06, 0.06, 0.06, 0.06, 0.06, 0.15, 0.25, 0.125};
  ASSERT_EQ(times.size(), std::size(segments));
  double previous = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    // Each segment ends one frame after its timer is full.
    EXPECT_NEAR(times[i] - previous, segments[i], 2.5 * dt) << "segment " << i + 1;
    previous = times[i];
  }
  EXPECT_EQ(bar->lineNum, 1);
  EXPECT_NEAR(Fill(bar->frontIdx), 0.5f, 1e-6);
  EXPECT_EQ(counter->text(), "");
}

TEST_F(HealthBar, TheDrainRunsOnRealTimeWhateverTheTimeScale) {
  bar->InitHpBar(250, 100);
  Time::SetTimeScale(0.1f);
  bar->GetDamage(50);
  std::vector<double> times = DrainTimes(1.0 / 1000);
  EXPECT_NEAR(times.front(), 0.125, 0.003);
  Time::SetTimeScale(1);
}

TEST_F(HealthBar, ZeroDamageDrainsNothingEvenOnAFrameWithoutTime) {
  struct Case {
    std::int32_t hp;
    int top;
    float fill;
  };
  // A full top line would drain to nothing; a partial one would get an infinite rate, and a
  // frame without time then a timer that never ends.
  for (Case c : {Case{300, 2, 1}, Case{250, 2, 0.5f}}) {
    bar->InitHpBar(c.hp, 100);
    bar->GetDamage(0);
    Step(1, 0);
    Step(20, 1.0 / 60);
    EXPECT_FALSE(bar->onHpChanging) << c.hp;
    EXPECT_EQ(bar->lineNum, 3) << c.hp;
    EXPECT_FLOAT_EQ(Fill(c.top), c.fill) << c.hp;
  }
  bar->GetDamage(50);  // the next real hit drains as usual
  EXPECT_NEAR(DrainTimes(1.0 / 1000).front(), 0.125, 0.003);
}

TEST_F(HealthBar, ANegativeHitEndsItsSegmentAtOnceAndLaterHitsStillDrain) {
  bar->InitHpBar(250, 100);
  bar->GetDamage(-30);  // the rate of 0.5 → 0.8 would be negative
  Step(3, 1.0 / 60);
  EXPECT_FALSE(bar->onHpChanging);
  EXPECT_NEAR(Fill(2), 0.8f, 1e-6);
  bar->GetDamage(80);
  std::vector<double> times = DrainTimes(1.0 / 1000);
  EXPECT_NEAR(times.front(), 0.2, 0.003) << "0.8 of a line at four lines a second";
  EXPECT_EQ(bar->lineNum, 2);

  bar->GetDamage(-150);  // up across two lines: shown at once
  EXPECT_FALSE(bar->onHpChanging);
  EXPECT_EQ(bar->lineNum, 4);
  EXPECT_EQ(counter->text(), "X03");
  EXPECT_FLOAT_EQ(Fill(bar->frontIdx), 0.5f);
}

TEST_F(HealthBar, ARebuildWithFewerLinesLeavesNoOldLineToShowWhenTheNewOnesDrain) {
  bar->InitHpBar(300, 100);   // three full lines
  bar->InitHpBar(200, 100);   // a new combatant with two
  bar->GetDamage(200);
  DrainTimes(1.0 / 1000);
  EXPECT_EQ(bar->lineNum, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ColorOf(i).a, 0) << "image " << i << " still shows a line";
}

TEST_F(HealthBar, HitsBelowZeroEmptyTheLastLineAndStop) {
  bar->InitHpBar(100, 100);
  bar->GetDamage(150);
  DrainTimes(1.0 / 1000);
  EXPECT_FALSE(bar->onHpChanging);
  EXPECT_EQ(bar->lineNum, 0);
  bar->GetDamage(40);  // another hit on the fallen combatant
  DrainTimes(1.0 / 1000);
  EXPECT_FALSE(bar->onHpChanging);
  EXPECT_EQ(bar->hpNow, -90);
}

TEST_F(HealthBar, AHealRebuildsAtOnceAndLogsIt) {
  bar->InitHpBar(300, 100);
  bar->GetDamage(250);
  Step(5, 1.0 / 60);
  bar->SetHP(150);
  EXPECT_FALSE(bar->onHpChanging);
  EXPECT_EQ(bar->lineNum, 2);
  EXPECT_FLOAT_EQ(Fill(bar->frontIdx), 0.5f);
  EXPECT_TRUE(log->Contains("HealthBarController.SetHP (150)"));
}

}  // namespace

namespace {

class Chaser : public testsupport::HeadlessWorld {};

TEST_F(Chaser, StandsOnItsTargetOnceWhenItStarts) {
  Object* target = Object::Create("Target");
  target->transform().SetPosition({1, 2, 3});
  auto* chaser = Object::Create("Chaser")->AddComponent<TargetChaser>();
  chaser->target = target;
  Step();
  EXPECT_EQ(chaser->transform().position(), (Vec3{1, 2, 3}));
  target->transform().SetPosition({4, 5, 6});
  Step();
  EXPECT_EQ(chaser->transform().position(), (Vec3{1, 2, 3})) << "once only";
}

}  // namespace
