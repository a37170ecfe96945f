// The ad service's on-screen debug panel: what it draws, in order, at which scale, and what its
// buttons do when pressed through the window's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/window_event.h"
#include "platform/services/ad_network.h"
#include "platform/ui/gui.h"
#include "tests/ads/ads_world.h"

namespace adstest {
namespace {

using platform::Gui;
using platform::GuiCommand;
using platform::LogLevel;

class DebugPanel : public AdsWorld {
 protected:
  // Labels and buttons of the last pass, as "L:text" and "B:text".
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const GuiCommand& c : Gui::commands()) {
      if (c.kind == GuiCommand::Kind::Label) out.push_back("L:" + c.text);
      if (c.kind == GuiCommand::Kind::Button) out.push_back("B:" + c.text);
    }
    return out;
  }
  // The `nth` button with that text in the last pass.
  static const GuiCommand* Button(const std::string& text, int nth = 0) {
    // The countdown sits last in the condition, so nth-- runs for matching buttons and other
    // commands don't use it up. The pointer refers into the current command list, so Press reads
    // what it needs before stepping frames that draw again.
    for (const GuiCommand& c : Gui::commands())
      if (c.kind == GuiCommand::Kind::Button && c.text == text && nth-- == 0) return &c;
    return nullptr;
  }
  // A failed ASSERT here leaves Press but not the test that called it, so the test's later checks
  // still run.
  void Press(const GuiCommand* button) {
    ASSERT_NE(button, nullptr);
    const platform::Vec2 at = button->rect.center();
    platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseDown, at});
    // The press gets a frame of its own before the release, so the panel sees the two as separate
    // input. The two frames after the release let the button's action run and the panel draw the
    // result.
    Step(1);
    platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseUp, at});
    Step(2);
  }
};

TEST_F(DebugPanel, DrawsItsLinesAndButtonsInOrder) {
  Make([](AdcoveAdsManager& a) {
    a.showDebugGui = true;
    a.initializeOnStart = false;
  });
  Step(1);
  // "Load" and "Show" appear three times, for interstitial, rewarded and banner in that order,
  // which is why Button takes an index. With no error the first button is entry 8, a position the
  // next test relies on.
  const std::vector<std::string> expected = {
      "L:Adcove plugin: " + platform::AdNetwork::PluginVersion(),
      "L:Platform: LinuxPlayer",
      "L:Init: NOT STARTED",
      "L:Rewarded pipeline: Idle",
      "L:Rewarded load save: n=0 avg=0.00s min=0.00s max=0.00s",
      "L:AdUnit(Interstitial): is-unit",
      "L:AdUnit(Rewarded): rw-unit",
      "L:AdUnit(Banner): bn-unit",
      "B:Init", "B:Validate Integration", "B:Launch Test Suite",
      "L:Interstitial", "B:Load", "B:Show",
      "L:Rewarded", "B:Load", "B:Show",
      "L:Banner", "B:Load", "B:Show", "B:Hide",
  };
  EXPECT_EQ(Texts(), expected);
}

TEST_F(DebugPanel, TheInitLineAndTheLastErrorFollowTheService) {
  // The script has to be in place before the service starts, because the first attempt begins by
  // itself.
  platform::AdNetworkScript script;
  script.init.mode = platform::AdAnswer::Mode::Fail;
  platform::AdNetwork::SetScript(script);
  Make([](AdcoveAdsManager& a) { a.showDebugGui = true; });
  Step(2);
  auto texts = Texts();
  EXPECT_EQ(texts[2], "L:Init: FAILED/NOT READY");
  EXPECT_EQ(texts[3], "L:Rewarded pipeline: Initializing");
  EXPECT_EQ(texts[8], "B:Init");  // each attempt clears the error it retries
  // Once the last attempt has failed there is no retry left to clear the error, so its line stays
  // and pushes "Init" from entry 8 to entry 9.
  Step(4);
  texts = Texts();
  EXPECT_EQ(texts[3], "L:Rewarded pipeline: InitFailedExhausted");
  EXPECT_EQ(texts[8], "L:Last error: code=204, message=No fill");

  platform::AdNetwork::SetScript({});
  Press(Button("Init"));
  Step(3);
  texts = Texts();
  EXPECT_EQ(texts[2], "L:Init: SUCCESS");
  EXPECT_EQ(texts[8], "B:Init");  // no error line any more
  // The load was answered one frame after it was asked for: 1/60 s is 0.0167 s, printed as 0.02.
  // With a single sample the average, minimum and maximum agree.
  EXPECT_EQ(texts[4], "L:Rewarded load save: n=1 avg=0.02s min=0.02s max=0.02s");
}

TEST_F(DebugPanel, ScaleIsFlooredAtAHalfAndTheGuiStateIsRestored) {
  struct Case {
    float scale;
    float used;
  };
  // A scale of 0.2 is raised to 0.5, giving x 6, width 260, button height 28 and text size 11. At
  // 1.5 the same values are 18, 780, 84 and 33.
  for (const Case& c : std::vector<Case>{{0.2f, 0.5f}, {0.5f, 0.5f}, {1.5f, 1.5f}, {3.f, 3.f}}) {
    SCOPED_TRACE(c.scale);
    // The fixture is set up once per test, so each case rebuilds the world by hand to start
    // without the previous service.
    TearDown();
    SetUp();
    const std::int32_t labelSize = Gui::styles().label.textSize;
    Make([&](AdcoveAdsManager& a) {
      a.showDebugGui = true;
      a.initializeOnStart = false;
      a.debugGuiScale = c.scale;
    });
    Step(1);
    ASSERT_FALSE(Gui::commands().empty());
    const GuiCommand& first = Gui::commands().front();
    EXPECT_FLOAT_EQ(first.rect.x, 12 * c.used);
    EXPECT_FLOAT_EQ(first.rect.width, 520 * c.used);
    const GuiCommand* init = Button("Init");
    ASSERT_NE(init, nullptr);
    EXPECT_FLOAT_EQ(init->rect.height, 56 * c.used);
    EXPECT_FLOAT_EQ(init->textSize, 22 * c.used);
    // The label style and the matrix are shared GUI state. A scaled value left behind would change
    // whatever is drawn after the panel.
    EXPECT_EQ(Gui::styles().label.textSize, labelSize);
    EXPECT_EQ(Gui::matrix(), platform::GuiMatrix{});
  }
}

TEST_F(DebugPanel, OffDrawsNothing) {
  const std::int32_t labelSize = Gui::styles().label.textSize;
  Make([](AdcoveAdsManager& a) { a.initializeOnStart = false; });
  Step(2);
  EXPECT_TRUE(Gui::commands().empty());
  EXPECT_EQ(Gui::styles().label.textSize, labelSize);
}

TEST_F(DebugPanel, ButtonsRunTheirOperations) {
  struct Case {
    std::string button;
    int nth;
    bool initialised;
    std::string line;
  };
  // The index picks the ad format for repeated buttons: "Show" 1 is the rewarded one and "Load" 2
  // the banner one. Before initialisation each button must log its refusal, and afterwards its
  // real result.
  const std::vector<Case> cases = {
      {"Show", 0, false, "[Adcove][Interstitial] Not created."},
      {"Validate Integration", 0, false, "[Adcove] ValidateIntegration requires successful init."},
      {"Launch Test Suite", 0, false, "[Adcove] LaunchTestSuite requires successful init."},
      {"Show", 1, false, "[Adcove][Rewarded] Not created."},
      {"Load", 2, false, "[Adcove] CreateAdObjectsIfNeeded requires successful init."},
      {"Hide", 0, false, "[Adcove][Banner] Not created."},
      {"Validate Integration", 0, true, "[AdNetwork] Integration: initialised=yes"},
      {"Load", 0, true, "[Adcove][Interstitial] Loaded. adUnitId=is-unit"},
      {"Show", 1, true, "[Adcove][Rewarded] Displayed. adUnitId=rw-unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + " " + std::to_string(c.nth));
    TearDown();
    SetUp();
    Make([&](AdcoveAdsManager& a) {
      a.showDebugGui = true;
      // The four frames below complete initialisation when this is true; otherwise they just draw
      // the panel.
      a.initializeOnStart = c.initialised;
    });
    Step(4);
    Press(Button(c.button, c.nth));
    EXPECT_TRUE(log->Contains(c.line));
  }
}

}  // namespace
}  // namespace adstest
