// The local ad network on its own: when answers arrive, what a screen does to focus and input,
// what it draws, and that a destroyed ad object hears nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/render/window_event.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_units.h"
#include "tests/support/headless_world.h"

namespace {

using platform::AdAnswer;
using platform::AdNetwork;
using platform::AdNetworkScript;
using platform::WindowEvent;

// Counts the focus changes the components hear.
class FocusProbe : public platform::Component {
 public:
  std::vector<bool> changes;

 protected:
  void OnFocus(bool focused) override { changes.push_back(focused); }
};

class AdNetworkTest : public testsupport::HeadlessWorld {
 protected:
  // The script and the metadata are set before Init because the network takes the metadata in at
  // initialisation: without it LaunchTestSuite is refused, as a later test shows. May be called
  // after an earlier Init, which it then repeats with the metadata in place. The step runs one
  // frame before the test goes on.
  void InitNow(AdNetworkScript script = {}) {
    AdNetwork::SetScript(script);
    AdNetwork::SetMetaData("is_test_suite", "enable");
    AdNetwork::Init("key", std::nullopt);
    Step(1);
  }
};

TEST_F(AdNetworkTest, AnswersComeInALaterFrameAfterTheirDelay) {
  struct Case {
    AdAnswer::Mode mode;
    float delay;
    int framesUntilAnswer;  // -1: never
    bool succeeded;
  };
  // With frames of 1/60 second, 0.49 s is 29.4 frames, so frame 30 is the first one past the
  // delay. A delay of 0 still costs one frame.
  const std::vector<Case> cases = {
      {AdAnswer::Mode::Succeed, 0, 1, true},
      {AdAnswer::Mode::Fail, 0, 1, false},
      {AdAnswer::Mode::Succeed, 0.49f, 30, true},
      {AdAnswer::Mode::Silent, 0, -1, false},
  };
  for (const Case& c : cases) {
    // Gives each case a fresh world. The order keeps the calls paired: gtest has already run SetUp
    // and will run TearDown once more after the body.
    TearDown();
    SetUp();
    AdNetworkScript script;
    script.load = {c.mode, c.delay};
    InitNow(script);
    platform::RewardedAd ad("unit");
    int loaded = 0, failed = 0;
    ad.Loaded.Add(platform::Delegate<const platform::AdInfo*>([&](const platform::AdInfo*) { ++loaded; }));
    ad.LoadFailed.Add(platform::Delegate<const platform::AdError*>([&](const platform::AdError*) { ++failed; }));
    ad.LoadAd();
    EXPECT_EQ(loaded + failed, 0);  // never inside the call
    int frames = 0;
    // The limit of 600 frames ends the loop for the silent case, which waits it out in full. For
    // the others, frames ends as the number of the frame that brought the answer.
    while (loaded + failed == 0 && frames < 600) {
      Step(1);
      ++frames;
    }
    if (c.framesUntilAnswer < 0) {
      EXPECT_EQ(loaded + failed, 0);
      continue;
    }
    EXPECT_EQ(frames, c.framesUntilAnswer);
    EXPECT_EQ(loaded, c.succeeded ? 1 : 0);
    EXPECT_EQ(ad.IsAdReady(), c.succeeded);
  }
}

TEST_F(AdNetworkTest, ADestroyedAdHearsNothingMore) {
  AdNetworkScript script;
  // 0.2 s is about 12 frames, so the load is still pending when the ad is destroyed, and the 30
  // frames stepped afterwards run well past the moment of the answer.
  script.load.delaySeconds = 0.2f;
  InitNow(script);
  auto ad = std::make_unique<platform::InterstitialAd>("unit");
  int calls = 0;
  ad->Loaded.Add(platform::Delegate<const platform::AdInfo*>([&](const platform::AdInfo*) { ++calls; }));
  ad->LoadAd();
  ad.reset();
  Step(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(AdNetworkTest, TheTestSuiteNeedsItsMetadataAtInitialisation) {
  AdNetwork::Init("key", std::nullopt);
  Step(1);
  AdNetwork::LaunchTestSuite();
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "set the metadata is_test_suite=enable"));
  // Initialising a second time, now with the metadata, is enough to open the suite; the earlier
  // refusal does not stick.
  InitNow();
  AdNetwork::LaunchTestSuite();
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
}

TEST_F(AdNetworkTest, AScreenHoldsFocusAndInputUntilItsCloseButton) {
  InitNow();
  // Added before the screen opens, so that it hears the loss of focus as well as the return.
  auto* probe = platform::Object::Create("Probe")->AddComponent<FocusProbe>();
  AdNetwork::LaunchTestSuite();
  EXPECT_FALSE(engine().hasFocus());
  // The window loses and regains focus meanwhile: the screen keeps it.
  platform::ApplyWindowEvent({WindowEvent::Kind::FocusLost, {}});
  platform::ApplyWindowEvent({WindowEvent::Kind::FocusGained, {}});
  EXPECT_FALSE(engine().hasFocus());
  // A press on the panel but off the button is swallowed and closes nothing.
  const platform::UiRect close = AdNetwork::CloseButtonRect();
  // 40 units left of the button's left edge at the button's middle height, so only the horizontal
  // position misses.
  const platform::Vec2 off{close.x - 40, close.center().y};
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseDown, off});
  Step(1);
  EXPECT_EQ(platform::Input::touchCount(), 0);
  // The release is over the button but its press was not, so the screen must stay. Closing takes
  // both halves of the click on the button.
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseUp, close.center()});
  Step(1);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseDown, close.center()});
  platform::ApplyWindowEvent({WindowEvent::Kind::MouseUp, close.center()});
  // No step in between: the release itself closes the screen and gives focus back.
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
  EXPECT_TRUE(engine().hasFocus());
  // Exactly one loss and one return. The window's own loss and return while the screen was up must
  // not reach the components, or there would be more entries.
  EXPECT_EQ(probe->changes, (std::vector<bool>{false, true}));
  Step(1);
  EXPECT_EQ(platform::Input::touchCount(), 0);  // the closing click stayed with the screen
}

TEST_F(AdNetworkTest, ClosingGivesBackTheFocusTheWindowHasThen) {
  InitNow();
  AdNetwork::LaunchTestSuite();
  // Focus is already gone because of the screen, so this changes only what the window itself has.
  // Closing must then leave the engine unfocused until the window gains focus again.
  platform::ApplyWindowEvent({WindowEvent::Kind::FocusLost, {}});
  AdNetwork::CloseScreen();
  EXPECT_FALSE(engine().hasFocus());
  platform::ApplyWindowEvent({WindowEvent::Kind::FocusGained, {}});
  EXPECT_TRUE(engine().hasFocus());
}

TEST_F(AdNetworkTest, AScreenClosesItselfWhenScripted) {
  AdNetworkScript script;
  script.closeAfterSeconds = 2;
  InitNow(script);
  AdNetwork::LaunchTestSuite();
  // 2 s is 120 frames: at 110 the screen is still up, at 121 it is gone. The margin keeps the test
  // off the exact closing frame.
  Step(110);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  Step(11);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
}

TEST_F(AdNetworkTest, TheScreenAndTheBannerAreDrawnOverEverything) {
  InitNow();
  platform::BannerConfig config;
  // The banner may load but must draw nothing until ShowAd, which the empty frame below checks.
  config.displayOnLoad = false;
  platform::BannerAd banner("unit", config);
  banner.LoadAd();
  Step(1);
  EXPECT_TRUE(platform::RenderSystem::lastFrame().From("AdNetwork").empty());
  banner.ShowAd();
  AdNetwork::LaunchTestSuite();
  Step(1);
  const auto& items = platform::RenderSystem::lastFrame().items;
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().source, "AdNetwork");  // the close button's label is last
  EXPECT_EQ(items.back().text, "X");
  bool titled = false;
  for (const auto* item : platform::RenderSystem::lastFrame().From("AdNetwork")) titled |= item->text == "Test Suite";
  EXPECT_TRUE(titled);
}

}  // namespace
