// The interstitial and the banner, and the tools the debug panel offers.
#include <memory>

#include "ads/adcove_ads_manager.h"
#include "core/table_text.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_units.h"

using platform::AdError;
using platform::AdInfo;
using platform::AdText;
using platform::Log;

namespace {

bool IsBlank(const std::string& s) { return TableText::Trim(s).empty(); }
// A blank placement becomes none, while one with text is passed on untrimmed: " home " keeps both
// its spaces.
std::optional<std::string> NoneWhenBlank(const std::string& s) {
  if (IsBlank(s)) return std::nullopt;
  return s;
}

// A callback that writes "<prefix><info>" at `level`, skipped once `owner` is gone.
platform::Delegate<const AdInfo*> InfoLine(const platform::Component* owner, std::string prefix) {
  return platform::Delegate<const AdInfo*>::Guarded(
      owner, [prefix = std::move(prefix)](const AdInfo* info) { Log::Info(prefix + AdText(info)); });
}

// Adds the log handlers that the interstitial and the banner share. Each one is tied to the owner
// and holds its own copy of the tag, since the caller's string is gone by the time an event
// arrives.
void AttachCommon(platform::AdUnit& ad, const platform::Component* owner, const std::string& tag) {
  ad.Loaded.Add(InfoLine(owner, tag + " Loaded. "));
  ad.LoadFailed.Add(platform::Delegate<const AdError*>::Guarded(
      owner, [tag](const AdError* error) { Log::Warning(tag + " LoadFailed. " + AdText(error)); }));
  ad.Displayed.Add(InfoLine(owner, tag + " Displayed. "));
  ad.DisplayFailed.Add(platform::Delegate<const AdInfo*, const AdError*>::Guarded(
      owner, [tag](const AdInfo* info, const AdError* error) {
        Log::Warning(tag + " DisplayFailed. " + AdText(info) + " err=" + AdText(error));
      }));
  ad.Clicked.Add(InfoLine(owner, tag + " Clicked. "));
}

}  // namespace

void AdcoveAdsManager::ValidateIntegration() {
  if (!_initSucceeded) {
    Log::Warning("[Adcove] ValidateIntegration requires successful init.");
    return;
  }
  platform::AdNetwork::ValidateIntegration();
}

void AdcoveAdsManager::CreateAdObjectsIfNeeded() {
  if (!_initSucceeded) {
    Log::Warning("[Adcove] CreateAdObjectsIfNeeded requires successful init.");
    return;
  }
  CreateRewardedAdIfNeeded();
  // Callbacks are attached in the same branch that creates the object, so a repeated call can't
  // subscribe them twice. A blank unit id leaves the pointer null, which the load and show methods
  // test for.
  if (!_interstitial && !IsBlank(InterstitialUnitId())) {
    _interstitial = std::make_unique<platform::InterstitialAd>(InterstitialUnitId());
    AttachInterstitialCallbacks();
  }
  if (!_banner && !IsBlank(BannerUnitId())) {
    platform::BannerConfig config;
    config.size = platform::BannerConfig::Size::Standard;
    config.position = platform::BannerConfig::Position::BottomCenter;
    // Loading and showing stay separate steps: a loaded banner waits for ShowBanner.
    config.displayOnLoad = false;
    config.respectSafeArea = true;
    // The placement is fixed when the banner is created, so a later change to the field doesn't
    // reach an existing banner. The interstitial and rewarded placements are read again at each
    // show.
    config.placement = NoneWhenBlank(bannerPlacement);
    _banner = std::make_unique<platform::BannerAd>(BannerUnitId(), config);
    AttachBannerCallbacks();
  }
}

void AdcoveAdsManager::AttachInterstitialCallbacks() {
  const std::string tag = "[Adcove][Interstitial]";
  AttachCommon(*_interstitial, this, tag);
  _interstitial->Closed.Add(InfoLine(this, tag + " Closed. "));
  _interstitial->InfoChanged.Add(InfoLine(this, tag + " InfoChanged. "));
}

void AdcoveAdsManager::AttachBannerCallbacks() {
  const std::string tag = "[Adcove][Banner]";
  AttachCommon(*_banner, this, tag);
  _banner->Expanded.Add(InfoLine(this, tag + " Expanded. "));
  _banner->Collapsed.Add(InfoLine(this, tag + " Collapsed. "));
  _banner->LeftApplication.Add(InfoLine(this, tag + " LeftApplication. "));
}

void AdcoveAdsManager::LoadInterstitial() {
  // Creation is put off until the first load. If the pointer is still null afterwards, either init
  // has not succeeded or the unit id is blank.
  CreateAdObjectsIfNeeded();
  if (!_interstitial) {
    Log::Warning("[Adcove][Interstitial] Missing ad unit id / object.");
    return;
  }
  _interstitial->LoadAd();
}

void AdcoveAdsManager::ShowInterstitial() {
  if (!_interstitial) {
    Log::Warning("[Adcove][Interstitial] Not created.");
    return;
  }
  // Having the object is not enough, as its load may be pending or may have failed. Nothing is
  // queued here, so the caller has to ask again later.
  if (!_interstitial->IsAdReady()) {
    Log::Warning("[Adcove][Interstitial] Not ready.");
    return;
  }
  _interstitial->ShowAd(NoneWhenBlank(interstitialPlacement));
}

// Shows the loaded rewarded ad itself and reports to the log alone. TryShowRewarded is the
// separate path that runs a caller's reward callbacks.
void AdcoveAdsManager::ShowRewarded() {
  if (!_rewarded) {
    Log::Warning("[Adcove][Rewarded] Not created.");
    return;
  }
  if (!_rewarded->IsAdReady()) {
    Log::Warning("[Adcove][Rewarded] Not ready.");
    return;
  }
  _rewarded->ShowAd(NoneWhenBlank(rewardedPlacement));
}

void AdcoveAdsManager::LoadBanner() {
  CreateAdObjectsIfNeeded();
  if (!_banner) {
    Log::Warning("[Adcove][Banner] Missing ad unit id / object.");
    return;
  }
  _banner->LoadAd();
}

void AdcoveAdsManager::ShowBanner() {
  if (!_banner) {
    Log::Warning("[Adcove][Banner] Not created.");
    return;
  }
  // Unlike the two full-screen formats, the banner is not asked whether it is ready; having the
  // object is enough.
  _banner->ShowAd();
}

void AdcoveAdsManager::HideBanner() {
  if (!_banner) {
    Log::Warning("[Adcove][Banner] Not created.");
    return;
  }
  _banner->HideAd();
}
