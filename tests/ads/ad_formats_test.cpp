// The interstitial and the banner of the ad service, and the direct rewarded show, against the
// local network: their log texts, refusals and where the banner sits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/window_event.h"
#include "platform/services/ad_network.h"
#include "platform/ui/canvas.h"
#include "tests/ads/ads_world.h"

namespace adstest {
namespace {

using platform::AdNetwork;
using platform::LogLevel;

class AdFormats : public AdsWorld {};

// Each row calls one operation whose ad object does not exist and expects exactly one warning.
// Rows without initialisation get the "requires successful init" or "Missing ad unit id" texts;
// initialised rows, where no object was created yet, get "Not created."
TEST_F(AdFormats, OperationsOnMissingObjectsWarn) {
  struct Case {
    std::string what;
    bool initialised;
    // A pointer to member, so one loop can call a different operation for each row.
    void (AdcoveAdsManager::*op)();
    std::string line;
  };
  const std::vector<Case> cases = {
      {"create before init", false, &AdcoveAdsManager::CreateAdObjectsIfNeeded,
       "[Adcove] CreateAdObjectsIfNeeded requires successful init."},
      {"load interstitial before init", false, &AdcoveAdsManager::LoadInterstitial,
       "[Adcove][Interstitial] Missing ad unit id / object."},
      {"show interstitial", true, &AdcoveAdsManager::ShowInterstitial, "[Adcove][Interstitial] Not created."},
      {"show banner", true, &AdcoveAdsManager::ShowBanner, "[Adcove][Banner] Not created."},
      {"hide banner", true, &AdcoveAdsManager::HideBanner, "[Adcove][Banner] Not created."},
      {"load banner before init", false, &AdcoveAdsManager::LoadBanner, "[Adcove][Banner] Missing ad unit id / object."},
      {"validate before init", false, &AdcoveAdsManager::ValidateIntegration,
       "[Adcove] ValidateIntegration requires successful init."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives every row a fresh world and an empty log. Show banner and hide banner expect the same
    // text, so with a shared log the second would count 2. The pairs stay balanced: the first
    // TearDown closes the fixture's own SetUp, and the fixture's TearDown closes the last one made
    // here.
    TearDown();
    SetUp();
    auto* ads = MakeInitialised([&](AdcoveAdsManager& a) { a.initializeOnStart = c.initialised; });
    (ads->*c.op)();
    EXPECT_EQ(Count(LogLevel::Warning, c.line), 1);
  }
}

TEST_F(AdFormats, ABlankBannerUnitLeavesNoBanner) {
  // The id is a single space, not an empty string: an id of white space must count as missing too.
  auto* ads = MakeInitialised([](AdcoveAdsManager& a) { a.bannerAdUnitId = " "; });
  ads->LoadBanner();
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Banner] Missing ad unit id / object."), 1);
}

// Follows one interstitial through not ready, loaded, refused, displayed, consumed and closed. The
// counts run over the whole test, which is why the "Not ready." warning is expected once at first
// and twice later.
TEST_F(AdFormats, TheInterstitialLogsItsWholeLife) {
  auto* ads = MakeInitialised([](AdcoveAdsManager& a) { a.interstitialPlacement = "Level_End"; });
  ads->CreateAdObjectsIfNeeded();
  ads->ShowInterstitial();
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Interstitial] Not ready."), 1);
  ads->LoadInterstitial();
  // The network answers a load on a later frame, so the Loaded line needs this step.
  Step(1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Interstitial] Loaded. adUnitId=is-unit, format=INTERSTITIAL"), 1);
  // The test suite occupies the screen, which makes the network refuse the next show with code
  // -23.
  ads->LaunchTestSuite();
  ads->ShowInterstitial();
  Step(1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Interstitial] DisplayFailed. adUnitId=is-unit"), 1);
  EXPECT_TRUE(log->Contains("err=code=-23, message=Another screen is shown"));
  AdNetwork::CloseScreen();
  // No new load comes before this show: the refused attempt did not use up the loaded ad.
  ads->ShowInterstitial();
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::Interstitial);
  Step(1);
  for (const char* line : {"[Adcove][Interstitial] Displayed. adUnitId=is-unit", "[Adcove][Interstitial] InfoChanged.",
                           "[Adcove] Impression. adUnitId=is-unit, format=INTERSTITIAL, network=LocalNetwork, placement=Level_End"})
    EXPECT_EQ(Count(LogLevel::Info, line), 1) << line;
  ads->ShowInterstitial();  // consumed by the show
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Interstitial] Not ready."), 2);
  // Closed is logged during this call, so no step follows before the check.
  AdNetwork::CloseScreen();
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Interstitial] Closed. adUnitId=is-unit, format=INTERSTITIAL, network=LocalNetwork, placement=Level_End"), 1);
}

TEST_F(AdFormats, FailuresWithoutAnObjectPrintNull) {
  platform::AdNetworkScript script;
  script.load.mode = platform::AdAnswer::Mode::Fail;
  script.load.withObject = false;
  // The script has to be in place before the service starts, because the rewarded loads begin
  // during set-up.
  AdNetwork::SetScript(script);
  auto* ads = MakeInitialised();
  ads->LoadInterstitial();
  ads->LoadBanner();
  Step(1);
  // The test never asks for a rewarded ad; all three failures come from loads that set-up started.
  // The interstitial and the banner were each asked for once and fail once.
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Rewarded] LoadFailed. (null)"), 3);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Interstitial] LoadFailed. (null)"), 1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Banner] LoadFailed. (null)"), 1);
}

// Calls ShowRewarded directly, outside the reward flow: refusal, display, click, reward and close
// must each be logged, and no flow may be left active at the end.
TEST_F(AdFormats, ADirectRewardedShowOnlyLogs) {
  auto* ads = MakeInitialised([](AdcoveAdsManager& a) { a.rewardedPlacement = "Debug"; });
  ads->LaunchTestSuite();
  ads->ShowRewarded();  // refused by the network while another screen is up
  Step(1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Rewarded] DisplayFailed. adUnitId=rw-unit, format=REWARDED, network=LocalNetwork, "
                                     "placement=Debug, revenue=0.000000 err=code=-23, message=Another screen is shown"),
            1);
  AdNetwork::CloseScreen();
  ads->ShowRewarded();
  // An assertion that stops the test, since the close button's position below means nothing unless
  // the rewarded screen is up.
  ASSERT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::Rewarded);
  Step(1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Displayed. adUnitId=rw-unit"), 1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] InfoChanged. adUnitId=rw-unit"), 1);
  const platform::UiRect close = AdNetwork::CloseButtonRect();
  // A point 100 pixels left of the close button and 100 below its lower edge; y runs downwards, so
  // yMax is the bottom. It hits the ad's body, so the press counts as a click and does not close
  // the screen.
  const platform::Vec2 body{close.x - 100, close.yMax() + 100};
  platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseDown, body});
  platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseUp, body});
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Clicked. adUnitId=rw-unit"), 1);
  // The ad on screen is already consumed, so a second show finds nothing ready.
  ads->ShowRewarded();
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Rewarded] Not ready."), 1);
  // Closing brings both the reward and the Closed line at once, without a step.
  AdNetwork::CloseScreen();
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Rewarded. adUnitId=rw-unit, format=REWARDED, network=LocalNetwork, "
                                  "placement=Debug, revenue=0.000000 reward=Reward:1"),
            1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Closed."), 1);
  EXPECT_FALSE(ads->rewardFlowActive());
}

TEST_F(AdFormats, TheBannerSitsAtTheBottomCentreInsideTheSafeArea) {
  // Uneven margins on purpose: left 60 and right edge at 1020 put the centre at 540, and the
  // bottom margin of 120 shows whether the banner respects the area.
  platform::Screen::SetSafeArea({60, 120, 960, 1700});  // pixels from the bottom-left
  auto* ads = MakeInitialised([](AdcoveAdsManager& a) { a.bannerPlacement = "Home"; });
  ads->CreateAdObjectsIfNeeded();
  // Unlike the interstitial, which stops at "Not ready.", the banner passes the request on, and
  // the network's refusal with code -24 arrives after the step.
  ads->ShowBanner();  // nothing loaded yet
  Step(1);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Banner] DisplayFailed. adUnitId=bn-unit, format=BANNER, network=LocalNetwork, "
                                     "placement=Home, revenue=0.000000 err=code=-24, message=The ad is not loaded"),
            1);
  // An empty rectangle stands for no banner on screen.
  EXPECT_EQ(AdNetwork::BannerRect(), platform::UiRect{});
  ads->LoadBanner();
  Step(1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Banner] Loaded. adUnitId=bn-unit"), 1);
  // The refused show above is not remembered: loading alone puts nothing on screen, and a new
  // ShowBanner is needed.
  EXPECT_EQ(AdNetwork::BannerRect(), platform::UiRect{});  // loaded but not shown
  ads->ShowBanner();
  Step(1);
  const platform::UiRect r = AdNetwork::BannerRect();
  const float height = static_cast<float>(platform::Screen::height());
  EXPECT_FLOAT_EQ(r.center().x, 60 + 960 / 2.f);
  // The safe area measures from the bottom and the banner from the top, hence the subtraction: on
  // a screen 1920 high the banner's lower edge would be at 1800.
  EXPECT_FLOAT_EQ(r.yMax(), height - 120);  // window pixels run down from the top
  EXPECT_LE(r.width, 960);
  EXPECT_GT(r.height, 0);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Banner] Displayed. adUnitId=bn-unit, format=BANNER, network=LocalNetwork, placement=Home"), 1);

  struct Case {
    AdNetwork::BannerAction action;
    std::vector<std::string> lines;
  };
  // A click gives two lines, because it also leaves the application; expanding and collapsing give
  // one each.
  for (const Case& c : std::vector<Case>{{AdNetwork::BannerAction::Click, {"[Adcove][Banner] Clicked. ", "[Adcove][Banner] LeftApplication. "}},
                                         {AdNetwork::BannerAction::Expand, {"[Adcove][Banner] Expanded. "}},
                                         {AdNetwork::BannerAction::Collapse, {"[Adcove][Banner] Collapsed. "}}}) {
    // The lines are checked without a step, as the banner's actions are reported at once.
    AdNetwork::ActOnBanner(c.action);
    for (const auto& line : c.lines) EXPECT_EQ(Count(LogLevel::Info, line + "adUnitId=bn-unit"), 1) << line;
  }
  ads->HideBanner();
  EXPECT_EQ(AdNetwork::BannerRect(), platform::UiRect{});
  // Hiding keeps the loaded ad, so the banner is back immediately, with no load and no step.
  ads->ShowBanner();
  EXPECT_NE(AdNetwork::BannerRect(), platform::UiRect{});
  platform::Object::Destroy(ads->object());
  // Lets the destruction take effect; the banner belongs to the service and must go with it.
  Step(1);
  EXPECT_EQ(AdNetwork::BannerRect(), platform::UiRect{});  // torn down with the service
}

}  // namespace
}  // namespace adstest
