/*
 * Simulates an ad network inside the process, answering requests as a replaceable script says.
 * Requests are queued with a due time, and Tick, run in the input phase, delivers the answers in a
 * later frame, so callers do not get them inside their own call. All state sits in one struct that
 * also lists the live ad objects by id; queued answers hold ids and look the object up again. One
 * full-screen ad or test suite can be open at a time, and it captures the pointer until it is
 * closed.
 */
#include "platform/services/ad_network.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_capture.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/ad_units.h"
#include "platform/system/system_info.h"

namespace platform {

namespace {

constexpr const char* kPluginVersion = "1.4.0";

// An answer waiting to be delivered; `due` is in real seconds since start-up.
struct Pending {
  double due;
  std::int32_t frame;  // asked in this frame: answered in a later one
  // Breaks ties between equal due times in the order of asking.
  std::uint64_t sequence;
  std::function<void()> run;
};

// The open screen and the press in progress on it. A click needs the press and the release on the
// same target, so the press is remembered here.
struct ShownScreen {
  AdNetwork::Screen kind = AdNetwork::Screen::None;
  std::uint64_t adId = 0;   // the full-screen ad shown, 0 for the test suite
  double openedAt = 0;
  bool pressOnClose = false;
  bool pressOnBody = false;
};

struct State {
  AdNetworkScript script;
  bool adaptersDebug = false;
  std::map<std::string, std::string> metaData;
  bool initialized = false;
  bool testSuiteEnabled = false;  // the metadata switch as it stood at initialisation
  std::int32_t initCalls = 0;
  std::string lastAppKey;
  std::optional<std::string> lastUserId;
  std::vector<Pending> pending;
  std::uint64_t sequence = 0;
  // The objects are not owned: they are entered by Register and must be taken out by Unregister
  // before they die.
  std::map<std::uint64_t, AdUnit*> ads;
  ShownScreen screen;
  // The id of the banner on display, 0 for none.
  std::uint64_t bannerShownId = 0;
  bool bannerPress = false;
  Event<> initCompleted;
  Event<const AdError*> initFailed;
  Event<const ImpressionData*> impression;
};

State& S() {
  // Made on first use, so it is ready even for calls during static initialisation.
  static State s;
  return s;
}

double Now() { return Time::realtimeSinceStartup(); }

void Tick();

void EnsureInstalled() {
  // The static's initialiser runs once per process. It lives outside State, so a Reset does not
  // lead to a second Tick or overlay being installed.
  static const bool once = [] {
    Engine::Get().AddSystem(Phase::Input, [] { Tick(); });
    InstallAdOverlay();
    return true;
  }();
  (void)once;
}

// Runs `fn` in the first frame step at which `delay` real seconds have passed (the next one at
// the earliest), so an answer never arrives inside the call that asked for it.
void Schedule(float delay, std::function<void()> fn) {
  EnsureInstalled();
  State& s = S();
  // A negative delay counts as zero. The frame number is kept because the clock alone would let a
  // zero delay fall due in the same frame.
  s.pending.push_back({Now() + std::max(0.f, delay), Time::frameCount(), ++s.sequence, std::move(fn)});
}

// Null means the object is gone, or that there is none behind the id; answers that arrive late
// rely on this.
AdUnit* Find(std::uint64_t id) {
  auto it = S().ads.find(id);
  return it == S().ads.end() ? nullptr : it->second;
}

void Debug(std::string_view text) {
  if (S().adaptersDebug) Log::Info("[AdNetwork][debug] {}", text);
}

AdError MakeError(const AdAnswer& a) { return AdError{a.errorCode, a.errorMessage}; }

ImpressionData ImpressionOf(const AdUnit& ad) {
  AdInfo info = ad.Info();
  return ImpressionData{info.adUnitId, info.adFormat, info.networkName, info.placement, 0.0125};
}

void OnScreenPointer(InputCapture::Pointer kind, Vec2 window);

void OpenScreen(AdNetwork::Screen kind, std::uint64_t adId) {
  State& s = S();
  s.screen = ShownScreen{kind, adId, Now(), false, false};
  // From here pointer reports go to OnScreenPointer instead of the game, until InputCapture::End.
  InputCapture::Begin(&OnScreenPointer);
  const UiRect close = AdNetwork::CloseButtonRect();
  Log::Info("[AdNetwork] {} shown; close button at {:.0f},{:.0f}",
            kind == AdNetwork::Screen::TestSuite ? "Test suite" : "Ad", close.center().x, close.center().y);
}

void ClickAdBody() {
  if (AdUnit* ad = Find(S().screen.adId)) {
    AdInfo info = ad->Info();
    ad->Clicked.Raise(&info);
  }
}

// A press that starts on the close button and ends on the panel, or the other way round, does
// nothing.
void OnScreenPointer(InputCapture::Pointer kind, Vec2 window) {
  State& s = S();
  if (s.screen.kind == AdNetwork::Screen::None) return;
  const bool onClose = AdNetwork::CloseButtonRect().Contains(window);
  if (kind == InputCapture::Pointer::Down) {
    s.screen.pressOnClose = onClose;
    s.screen.pressOnBody = !onClose && AdPanelRect().Contains(window);
  } else if (kind == InputCapture::Pointer::Up) {
    const bool closeClicked = s.screen.pressOnClose && onClose;
    const bool bodyClicked = s.screen.pressOnBody && !onClose && AdPanelRect().Contains(window);
    // Cleared before acting, since closing replaces the screen state and handlers may open another
    // screen.
    s.screen.pressOnClose = s.screen.pressOnBody = false;
    if (closeClicked) AdNetwork::CloseScreen();
    else if (bodyClicked) ClickAdBody();
  }
}

void Tick() {
  State& s = S();
  // The script can close a screen by itself, once it has been open for the given number of
  // seconds.
  if (s.screen.kind != AdNetwork::Screen::None && s.script.closeAfterSeconds &&
      Now() - s.screen.openedAt >= *s.script.closeAfterSeconds)
    AdNetwork::CloseScreen();
  if (s.pending.empty()) return;
  const double now = Now();
  // Due answers are moved out before any of them runs, because a callback may schedule more and so
  // change `pending`. Being local, the list also survives a callback that calls Reset.
  std::vector<Pending> due;
  std::erase_if(s.pending, [&](Pending& p) {
    // An answer asked for in frame 10 is held until frame 11 at the earliest, however long ago it
    // fell due.
    if (p.due > now || p.frame >= Time::frameCount()) return false;
    due.push_back(std::move(p));
    return true;
  });
  // Dues of 1.0 (sequence 3), 1.0 (sequence 2) and 0.5 (sequence 9) run as 9, 2, 3.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& p : due) p.run();
}

}  // namespace

// ---------------------------------------------------------------- set-up and initialisation

void AdNetwork::SetAdaptersDebug(bool enabled) { S().adaptersDebug = enabled; }
bool AdNetwork::adaptersDebug() { return S().adaptersDebug; }

void AdNetwork::SetMetaData(const std::string& key, const std::string& value) { S().metaData[key] = value; }

std::optional<std::string> AdNetwork::MetaData(const std::string& key) {
  auto it = S().metaData.find(key);
  if (it == S().metaData.end()) return std::nullopt;
  return it->second;
}

void AdNetwork::Init(const std::string& appKey, const std::optional<std::string>& userId) {
  State& s = S();
  ++s.initCalls;
  s.lastAppKey = appKey;
  s.lastUserId = userId;
  Debug("init requested");
  // Copied now, so a script set while the answer is under way does not change it.
  const AdAnswer answer = s.script.init;
  // Silent means that neither event is raised and `initialized` stays as it was.
  if (answer.mode == AdAnswer::Mode::Silent) return;
  const bool emptyKey = appKey.empty();
  Schedule(answer.delaySeconds, [answer, emptyKey] {
    State& st = S();
    // An empty key fails even when the script says success. A failure also undoes an earlier
    // successful initialisation.
    if (answer.mode == AdAnswer::Mode::Fail || emptyKey) {
      st.initialized = false;
      AdError error = emptyKey ? AdError{101, "App key is empty"} : MakeError(answer);
      // The script can ask for a null error object, so handlers have to accept null; the empty-key
      // error always comes with one.
      st.initFailed.Raise(answer.withObject || emptyKey ? &error : nullptr);
      return;
    }
    st.initialized = true;
    // The metadata is read when the answer arrives, so a value set between Init and the answer
    // still counts, while a later one needs another Init.
    auto flag = AdNetwork::MetaData("is_test_suite");
    st.testSuiteEnabled = flag && *flag == "enable";
    st.initCompleted.Raise();
  });
}

bool AdNetwork::initialized() { return S().initialized; }
Event<>& AdNetwork::InitCompleted() { return S().initCompleted; }
Event<const AdError*>& AdNetwork::InitFailed() { return S().initFailed; }
Event<const ImpressionData*>& AdNetwork::ImpressionDataReady() { return S().impression; }

// ---------------------------------------------------------------- tools

void AdNetwork::LaunchTestSuite() {
  // Opening the screen schedules nothing, so Tick and the overlay are installed here.
  EnsureInstalled();
  State& s = S();
  if (!s.initialized) {
    Log::Warning("[AdNetwork] Test suite needs a finished initialisation.");
    return;
  }
  if (!s.testSuiteEnabled) {
    Log::Warning("[AdNetwork] Test suite is off: set the metadata is_test_suite=enable before initialisation.");
    return;
  }
  if (s.screen.kind != Screen::None || !s.script.testSuiteOpens) return;
  OpenScreen(Screen::TestSuite, 0);
}

void AdNetwork::ValidateIntegration() {
  State& s = S();
  int counts[3] = {0, 0, 0};
  for (const auto& [id, ad] : s.ads) {
    if (ad->adFormat() == "REWARDED") ++counts[0];
    else if (ad->adFormat() == "INTERSTITIAL") ++counts[1];
    else ++counts[2];
  }
  Log::Info("[AdNetwork] Integration: initialised={}, app key {}, adapter LocalNetwork {}, ad objects rewarded={} "
            "interstitial={} banner={}",
            s.initialized ? "yes" : "no", s.lastAppKey.empty() ? "missing" : "set", kPluginVersion, counts[0],
            counts[1], counts[2]);
}

std::string AdNetwork::PluginVersion() { return kPluginVersion; }
std::string AdNetwork::EngineVersion() { return SystemInfo::Get().engineVersion; }

// ---------------------------------------------------------------- screens

AdNetwork::Screen AdNetwork::shownScreen() { return S().screen.kind; }

void AdNetwork::CloseScreen() {
  State& s = S();
  if (s.screen.kind == Screen::None) return;
  // The state is copied and cleared before any event is raised, so a handler can show the next ad
  // straight away and a nested close finds nothing to do.
  const ShownScreen closed = s.screen;
  s.screen = ShownScreen{};
  InputCapture::End();  // the app has its focus back before the ad says it closed
  Log::Info("[AdNetwork] {} closed", closed.kind == Screen::TestSuite ? "Test suite" : "Ad");
  // The test suite has no ad object, so the cast yields null and no event follows.
  auto* ad = dynamic_cast<FullScreenAd*>(Find(closed.adId));
  if (!ad) return;
  AdInfo info = ad->Info();
  if (auto* rewarded = dynamic_cast<RewardedAd*>(ad)) {
    AdReward reward = s.script.reward;
    // The reward comes before Closed, so a handler of Closed can already rely on it.
    rewarded->Rewarded.Raise(&info, &reward);
  }
  // The reward handler may have destroyed the ad, so it is looked up again before it is used.
  if (Find(closed.adId)) ad->Closed.Raise(&info);
}

UiRect AdNetwork::CloseButtonRect() {
  if (S().screen.kind == Screen::None) return {};
  return AdCloseButtonRect();
}

UiRect AdNetwork::BannerRect() {
  // No banner on display, or one destroyed since, gives null here and an empty rectangle.
  auto* banner = dynamic_cast<BannerAd*>(Find(S().bannerShownId));
  if (!banner) return {};
  return AdBannerRect(banner->config());
}

void AdNetwork::ActOnBanner(BannerAction action) {
  auto* banner = dynamic_cast<BannerAd*>(Find(S().bannerShownId));
  if (!banner) return;
  AdInfo info = banner->Info();
  switch (action) {
    case BannerAction::Click:
      banner->Clicked.Raise(&info);
      if (Find(banner->id())) banner->LeftApplication.Raise(&info);
      break;
    case BannerAction::Expand: banner->Expanded.Raise(&info); break;
    case BannerAction::Collapse: banner->Collapsed.Raise(&info); break;
  }
}

// ---------------------------------------------------------------- the ad objects

void AdNetwork::Register(AdUnit* ad) { S().ads[ad->id()] = ad; }

void AdNetwork::Unregister(AdUnit* ad) {
  State& s = S();
  s.ads.erase(ad->id());
  if (s.bannerShownId == ad->id()) s.bannerShownId = 0;
  // Destroying the ad on screen takes the screen down and frees the pointer without raising
  // Closed. The test for 0 leaves the test suite alone.
  if (s.screen.adId != 0 && s.screen.adId == ad->id()) {
    s.screen = ShownScreen{};
    InputCapture::End();
  }
}

void AdNetwork::Load(AdUnit& ad) {
  State& s = S();
  Debug("load " + ad.adUnitId());
  // The answers capture the id and not the reference, since the ad may be destroyed while they
  // wait.
  const std::uint64_t id = ad.id();
  // The refusal goes through the queue as well, so callers see LoadFailed at the same stage as a
  // scripted failure.
  if (!s.initialized) {
    Schedule(0, [id] {
      if (AdUnit* a = Find(id)) {
        AdError error{-1, "The network is not initialised"};
        a->LoadFailed.Raise(&error);
      }
    });
    return;
  }
  const AdAnswer answer = s.script.load;
  if (answer.mode == AdAnswer::Mode::Silent) return;
  Schedule(answer.delaySeconds, [id, answer] {
    AdUnit* a = Find(id);
    if (!a) return;
    if (answer.mode == AdAnswer::Mode::Fail) {
      AdError error = MakeError(answer);
      a->LoadFailed.Raise(answer.withObject ? &error : nullptr);
      return;
    }
    // Set before Loaded is raised, so the handler can show the ad at once.
    a->ready_ = true;
    AdInfo info = a->Info();
    a->Loaded.Raise(answer.withObject ? &info : nullptr);
    // Looked up again because the Loaded handler may have destroyed the banner; IsShown covers a
    // handler that has already shown it.
    auto* banner = dynamic_cast<BannerAd*>(Find(id));
    if (banner && banner->config().displayOnLoad && !banner->IsShown()) banner->ShowAd();
  });
}

void AdNetwork::Show(FullScreenAd& ad) {
  EnsureInstalled();
  State& s = S();
  const std::uint64_t id = ad.id();
  std::optional<AdError> refusal;
  // Readiness is checked first, so an ad that is not loaded reports that even while another screen
  // is open.
  if (!ad.ready_) refusal = AdError{-24, "The ad is not ready"};
  else if (s.screen.kind != Screen::None) refusal = AdError{-23, "Another screen is shown"};
  if (refusal) {
    Schedule(0, [id, error = *refusal] {
      if (auto* a = dynamic_cast<FullScreenAd*>(Find(id))) {
        AdInfo info = a->Info();
        a->DisplayFailed.Raise(&info, &error);
      }
    });
    return;
  }
  ad.ready_ = false;  // one load, one show
  // The screen opens within this call, while Displayed and the events after it wait for a later
  // frame.
  OpenScreen(dynamic_cast<RewardedAd*>(&ad) ? Screen::Rewarded : Screen::Interstitial, id);
  Schedule(0, [id] {
    auto* a = dynamic_cast<FullScreenAd*>(Find(id));
    if (!a) return;
    AdInfo info = a->Info();
    a->Displayed.Raise(&info);
    // Each handler may destroy the ad, so its existence is checked again before the next event or
    // read.
    if (!Find(id)) return;
    a->InfoChanged.Raise(&info);
    if (!Find(id)) return;
    ImpressionData data = ImpressionOf(*a);
    S().impression.Raise(&data);
  });
}

void AdNetwork::BannerShown(BannerAd& ad, bool shown) {
  EnsureInstalled();
  State& s = S();
  ad.shown_ = shown;
  if (!shown) {
    // Hiding a banner that is not the one on display leaves the other in place.
    if (s.bannerShownId == ad.id()) s.bannerShownId = 0;
    return;
  }
  const std::uint64_t id = ad.id();
  if (!ad.ready_) {
    // The flag set above is taken back, so a refused banner does not count as shown.
    ad.shown_ = false;
    Schedule(0, [id] {
      if (AdUnit* a = Find(id)) {
        AdInfo info = a->Info();
        AdError error{-24, "The ad is not loaded"};
        a->DisplayFailed.Raise(&info, &error);
      }
    });
    return;
  }
  s.bannerShownId = id;
  Schedule(0, [id] {
    AdUnit* a = Find(id);
    if (!a) return;
    AdInfo info = a->Info();
    a->Displayed.Raise(&info);
  });
}

// ---------------------------------------------------------------- scripting

void AdNetwork::SetScript(AdNetworkScript script) { S().script = std::move(script); }
const AdNetworkScript& AdNetwork::script() { return S().script; }
std::int32_t AdNetwork::initCallCount() { return S().initCalls; }
const std::string& AdNetwork::lastAppKey() { return S().lastAppKey; }
const std::optional<std::string>& AdNetwork::lastUserId() { return S().lastUserId; }

void AdNetwork::Reset() {
  State& s = S();
  // Noted before the state is replaced, because the capture must be ended just when a screen was
  // open.
  const bool hadScreen = s.screen.kind != Screen::None;
  auto ads = std::move(s.ads);
  // Drops queued answers, event subscriptions, the script and the metadata in one go.
  s = State{};
  s.ads = std::move(ads);  // objects still alive stay known until they are destroyed
  if (hadScreen) InputCapture::End();
}

// ---------------------------------------------------------------- what the overlay draws

bool AdBannerVisible(BannerConfig* out) {
  auto* banner = dynamic_cast<BannerAd*>(Find(S().bannerShownId));
  if (!banner) return false;
  // `out` may be null when the caller only wants to know whether a banner is up.
  if (out) *out = banner->config();
  return true;
}

AdScreenContent AdShownScreenContent() {
  State& s = S();
  AdScreenContent c;
  switch (s.screen.kind) {
    // Returns before `shown` is set further down; the other kinds fill in their text first.
    case AdNetwork::Screen::None: return c;
    case AdNetwork::Screen::TestSuite: {
      c.title = "Test Suite";
      int rewarded = 0, interstitial = 0, banner = 0;
      for (const auto& [id, ad] : s.ads) {
        if (ad->adFormat() == "REWARDED") ++rewarded;
        else if (ad->adFormat() == "INTERSTITIAL") ++interstitial;
        else ++banner;
      }
      c.lines = {std::string("Local ad network ") + kPluginVersion,
                 std::string("Initialised: ") + (s.initialized ? "yes" : "no"),
                 std::string("Adapters debug: ") + (s.adaptersDebug ? "on" : "off"),
                 "Adapter LocalNetwork: ready",
                 "Ads: " + std::to_string(rewarded) + " rewarded, " + std::to_string(interstitial) +
                     " interstitial, " + std::to_string(banner) + " banner",
                 "Close this screen to return to the game."};
      break;
    }
    case AdNetwork::Screen::Interstitial:
    case AdNetwork::Screen::Rewarded: {
      AdUnit* ad = Find(s.screen.adId);
      const bool rewarded = s.screen.kind == AdNetwork::Screen::Rewarded;
      c.title = rewarded ? "Rewarded ad" : "Interstitial ad";
      // The question mark covers an ad that can no longer be found by its id.
      c.lines = {"Ad unit: " + (ad ? ad->adUnitId() : std::string("?")), "Served by LocalNetwork"};
      if (rewarded)
        c.lines.push_back("Close to collect " + std::to_string(s.script.reward.amount) + " " + s.script.reward.name);
      break;
    }
  }
  c.shown = true;
  return c;
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::AdNetwork::Reset);
