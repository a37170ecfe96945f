// The local ad network: the stand-in of the phone's ad-mediation service. It is initialised
// with an app key, keeps metadata and an adapter-debug switch, shows a test-suite screen and
// validates its integration, and serves the rewarded, interstitial and banner objects of
// ad_units.h. Every answer is delivered on the main thread from its frame step (the engine's
// input phase); what it answers is scripted (AdNetworkScript), so tests can make
// initialisation and loads succeed, fail, stay silent or answer late, and close a screen at a
// chosen time or never.
//
// Screens: the test suite and full-screen ads are a panel over the game with a close button;
// while one is up it holds the app's focus and takes the pointer (InputCapture), and closing it
// gives both back. The banner is a strip at the bottom centre. In the window they are drawn
// above everything; headless the same screens open and close through the same calls, and tests
// press the close button through the window's input path or call CloseScreen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class AdUnit;
class BannerAd;
class FullScreenAd;

// How one kind of request is answered.
struct AdAnswer {
  enum class Mode {
    Succeed,  ///< success after `delaySeconds`
    Fail,     ///< failure with `errorCode` and `errorMessage` after `delaySeconds`
    Silent,   ///< no answer at all
  };
  Mode mode = Mode::Succeed;
  float delaySeconds = 0;     ///< real seconds before the answer; 0: the next frame
  bool withObject = true;     ///< false: the callback carries no info or error ("(null)")
  std::int32_t errorCode = 204;
  std::string errorMessage = "No fill";
};

struct AdNetworkScript {
  AdAnswer init;                          ///< answers of Init
  AdAnswer load;                          ///< answers of every ad object's LoadAd
  std::optional<float> closeAfterSeconds; ///< a shown screen closes itself after that many real seconds; none: it waits for the close button
  bool testSuiteOpens = true;             ///< false: the test-suite screen fails to open, silently
  AdReward reward{"Reward", 1};           ///< what the rewarded ad units grant
};

class AdNetwork {
 public:
  enum class Screen { None, TestSuite, Interstitial, Rewarded };

  // --- set-up (before Init)
  static void SetAdaptersDebug(bool enabled);
  static bool adaptersDebug();
  static void SetMetaData(const std::string& key, const std::string& value);
  // The value set for `key`, or none.
  static std::optional<std::string> MetaData(const std::string& key);

  // --- initialisation: InitCompleted or InitFailed follows (or nothing, scripted silent)
  static void Init(const std::string& appKey, const std::optional<std::string>& userId);
  static bool initialized();
  static Event<>& InitCompleted();
  static Event<const AdError*>& InitFailed();
  // Raised when an ad is displayed.
  static Event<const ImpressionData*>& ImpressionDataReady();

  // --- tools
  // Opens the test-suite screen; only after initialisation with the metadata "is_test_suite"
  // set to "enable", otherwise a warning and no screen.
  static void LaunchTestSuite();
  // Logs what the integration looks like.
  static void ValidateIntegration();
  static std::string PluginVersion();
  static std::string EngineVersion();

  // --- screens
  static Screen shownScreen();
  // Closes the screen that is up, as its close button does; nothing when none is up.
  static void CloseScreen();
  // Window pixels, origin top-left: the close button of the screen that is up, and the shown
  // banner's strip (empty rects when there is none).
  static UiRect CloseButtonRect();
  static UiRect BannerRect();
  // What the banner's own content does when the player acts on it: a click (Clicked, then
  // LeftApplication), expanding and collapsing it.
  enum class BannerAction { Click, Expand, Collapse };
  static void ActOnBanner(BannerAction action);

  // --- scripting and inspection (tests)
  static void SetScript(AdNetworkScript script);
  static const AdNetworkScript& script();
  static std::int32_t initCallCount();
  static const std::string& lastAppKey();
  static const std::optional<std::string>& lastUserId();

  // Not initialised, nothing pending, no screen, default script, no handlers (a reset point
  // for tests).
  static void Reset();

 private:
  friend class AdUnit;
  friend class FullScreenAd;
  friend class BannerAd;
  static void Register(AdUnit* ad);
  static void Unregister(AdUnit* ad);
  static void Load(AdUnit& ad);
  static void Show(FullScreenAd& ad);
  static void BannerShown(BannerAd& ad, bool shown);
};

}  // namespace platform
