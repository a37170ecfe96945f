// The rewarded request flow: the test-suite screen opens and the reward is granted on the
// player's return, refused after two minutes, or refused at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/window_event.h"
#include "tests/ads/ads_world.h"

namespace adstest {
namespace {

using platform::AdNetwork;
using platform::LogLevel;
using platform::WindowEvent;

// Counted by the tests to tell a granted return, which logs it once, from a time-out, which
// doesn't log it.
const char* kReturnLine = "[Adcove][INTERNAL] Returned after Test Suite; granting reward (no production ad analytics).";

class RewardFlow : public AdsWorld {
 protected:
  // Both counters belong to the fixture, so calling TearDown and SetUp by hand doesn't reset them.
  // A request should end by raising exactly one of them, once.
  int earned = 0;
  int notEarned = 0;
  void Request(AdcoveAdsManager& ads) {
    ads.TryShowRewarded([this] { ++earned; }, [this] { ++notEarned; });
  }
  // With no closeAfter the screen stays until something closes it. With opens false no screen
  // takes the focus, so the flow can't notice a return that way.
  void Script(std::optional<float> closeAfter, bool opens = true) {
    platform::AdNetworkScript s;
    s.closeAfterSeconds = closeAfter;
    s.testSuiteOpens = opens;
    AdNetwork::SetScript(s);
  }
  void Click(platform::Vec2 window) {
    platform::ApplyWindowEvent({WindowEvent::Kind::MouseDown, window});
    Step(1);
    platform::ApplyWindowEvent({WindowEvent::Kind::MouseUp, window});
    Step(1);
  }
};

TEST_F(RewardFlow, ARequestBeforeInitialisationIsRefusedAtOnce) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.initializeOnStart = false; });
  Step(1);
  Request(*ads);
  EXPECT_EQ(notEarned, 1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][INTERNAL] Init not succeeded; cannot open Test Suite."), 1);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
  // A further second of frames shows that the refusal isn't repeated and no late grant follows.
  Step(60);
  EXPECT_EQ(earned + notEarned, 1);
}

TEST_F(RewardFlow, LeavingForTheTestSuiteAndComingBackGrantsOnce) {
  Script(1.0f);
  auto* ads = MakeInitialised();
  Request(*ads);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  EXPECT_FALSE(engine().hasFocus());
  EXPECT_TRUE(ads->IsRewardedReady());
  // The screen closes itself after 1 s, so nothing is granted at 0.9 s, and the returning focus
  // has granted by 1.1 s.
  StepSeconds(0.9);
  EXPECT_EQ(earned, 0);
  StepSeconds(0.2);
  EXPECT_EQ(earned, 1);
  EXPECT_TRUE(engine().hasFocus());
  // This runs past the two-minute limit, to show that a granted request doesn't also time out
  // later.
  StepSeconds(130);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(notEarned, 0);
  EXPECT_EQ(Count(LogLevel::Info, kReturnLine), 1);
  EXPECT_TRUE(ads->IsRewardedReady());
}

TEST_F(RewardFlow, AResumeGrantsEvenWithinTheGrace) {
  Script(std::nullopt, false);
  auto* ads = MakeInitialised();
  Request(*ads);
  // Three frames are 0.05 s, well inside the grace in which a tap is ignored. The grant then comes
  // from the resume itself, before another frame runs.
  Step(3);
  engine().SetPaused(true);
  EXPECT_EQ(earned, 0);
  engine().SetPaused(false);
  EXPECT_EQ(earned, 1);
}

TEST_F(RewardFlow, WithoutLeavingOnlyATouchAfterTheGraceGrants) {
  struct Case {
    std::string what;
    double pressAt;   // seconds after the request
    bool hold;        // the finger stays down
    bool mouse;       // a mouse click instead of a finger
    bool grantsAtPress;
    bool grantsLater;  // by 1 s after the request
  };
  // The grace ends somewhere between 0.3 s and 0.5 s. A tap that starts and ends inside it is
  // forgotten, but a finger put down at 0.3 s and still held when the grace ends does count.
  const std::vector<Case> cases = {
      {"tap inside the grace", 0.3, false, false, false, false},
      {"tap after the grace", 0.5, false, false, true, true},
      {"finger held past the grace", 0.3, true, false, false, true},
      {"mouse click after the grace", 0.5, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The counters would otherwise carry the previous case's grant into this one.
    earned = notEarned = 0;
    Script(std::nullopt, false);
    auto* ads = MakeInitialised();
    Request(*ads);
    EXPECT_TRUE(engine().hasFocus());
    StepSeconds(c.pressAt);
    if (c.mouse) platform::InputFeed::MouseButton(true, {500, 500});
    else platform::InputFeed::FingerDown(0, {500, 500});
    Step(1);
    EXPECT_EQ(earned, c.grantsAtPress ? 1 : 0);
    if (!c.hold) {
      if (c.mouse) platform::InputFeed::MouseButton(false, {500, 500});
      else platform::InputFeed::FingerUp(0, {500, 500});
    }
    // Brings every case to about 1 s after the request, whatever its press time.
    StepSeconds(1 - c.pressAt);
    EXPECT_EQ(earned, c.grantsLater ? 1 : 0);
    EXPECT_EQ(notEarned, 0);
  }
}

TEST_F(RewardFlow, ASecondRequestIsRefusedWhileTheFirstCompletes) {
  Script(1.0f);
  auto* ads = MakeInitialised();
  Request(*ads);
  int secondEarned = 0, secondNotEarned = 0;
  // The second caller is refused through its own callback during the call, and the first request
  // keeps its callbacks and is still granted.
  ads->TryShowRewarded([&] { ++secondEarned; }, [&] { ++secondNotEarned; });
  EXPECT_EQ(secondNotEarned, 1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][INTERNAL] Test Suite reward flow already active."), 1);
  StepSeconds(1.1);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(notEarned, 0);
  EXPECT_EQ(secondEarned, 0);
}

TEST_F(RewardFlow, TwoMinutesWithoutAReturnRefusesOnceEvenWithTimeStopped) {
  Script(std::nullopt);
  auto* ads = MakeInitialised();
  platform::Time::SetTimeScale(0);
  Request(*ads);
  // The limit counts real time: 119.9 s is just short of it and 120.1 s just past, though game
  // time stands still.
  StepSeconds(119.9);
  EXPECT_EQ(notEarned, 0);
  StepSeconds(0.2);
  EXPECT_EQ(notEarned, 1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][INTERNAL] Test Suite reward flow timed out."), 1);
  EXPECT_FALSE(ads->rewardFlowActive());
  // The flow has already ended, so a return now must neither grant nor refuse a second time.
  AdNetwork::CloseScreen();  // the player comes back after all
  StepSeconds(1);
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(notEarned, 1);
  EXPECT_EQ(Count(LogLevel::Info, kReturnLine), 0);
}

TEST_F(RewardFlow, TheCloseButtonEndsTheScreenAndClicksBeneathAreSwallowed) {
  Script(std::nullopt);
  auto* ads = MakeInitialised();
  Request(*ads);
  StepSeconds(1);
  ASSERT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  // This point is away from the close button. By now the grace is over, so the checks make sure
  // that the press never reaches the game's input as a touch or a click.
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseDown, {5, 5}});
  Step(1);
  EXPECT_EQ(platform::Input::touchCount(), 0);
  EXPECT_FALSE(platform::Input::mouseButtonPressedThisFrame());
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseUp, {5, 5}});
  Step(1);
  EXPECT_EQ(earned, 0);
  // Closing the screen gives the focus back, and that return grants the reward within the two
  // frames of the click.
  Click(AdNetwork::CloseButtonRect().center());
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
  EXPECT_TRUE(engine().hasFocus());
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(Count(LogLevel::Info, kReturnLine), 1);
  EXPECT_FALSE(ads->rewardFlowActive());
}

}  // namespace
}  // namespace adstest
