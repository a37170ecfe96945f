// The ad objects of the local ad network: one per ad unit the game creates. Every callback runs
// on the main thread, from the network's frame step or from the window's input handling, never
// from inside the call that asked for it. A destroyed object gets no further callbacks.
//
//   auto ad = std::make_unique<RewardedAd>("lb-rewarded");
//   ad->Loaded.Add(Delegate<const AdInfo*>([](const AdInfo* info) { ... }));
//   ad->LoadAd();                      // Loaded or LoadFailed, as the network's script says
//   if (ad->IsAdReady()) ad->ShowAd(std::nullopt);
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"

namespace platform {

class AdNetwork;

// What every ad object has: its unit, loading and readiness, and the common callbacks.
class AdUnit {
 public:
  AdUnit(std::string adUnitId, std::string adFormat);
  virtual ~AdUnit();
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }
  const std::string& adFormat() const { return adFormat_; }
  std::uint64_t id() const { return id_; }

  // Asks the network for an ad; the answer comes as Loaded or LoadFailed (or never, when the
  // network is scripted silent).
  void LoadAd();
  // A loaded ad waits to be shown.
  bool IsAdReady() const { return ready_; }
  // Releases the ad: no more callbacks. Harmless twice.
  void DestroyAd();
  bool destroyed() const { return destroyed_; }

  Event<const AdInfo*> Loaded;
  Event<const AdError*> LoadFailed;
  Event<const AdInfo*> Displayed;
  Event<const AdInfo*, const AdError*> DisplayFailed;
  Event<const AdInfo*> Clicked;

  // The info the callbacks pass (placement as last shown).
  AdInfo Info() const;

 protected:
  friend class AdNetwork;
  std::string adUnitId_;
  std::string adFormat_;
  std::string placement_;
  std::uint64_t id_ = 0;
  bool ready_ = false;
  bool destroyed_ = false;
};

// An ad that covers the screen until the player closes it.
class FullScreenAd : public AdUnit {
 public:
  using AdUnit::AdUnit;
  // Opens the ad's screen with that placement; DisplayFailed when it is not ready or another
  // screen is up.
  void ShowAd(const std::optional<std::string>& placement);

  Event<const AdInfo*> Closed;
  Event<const AdInfo*> InfoChanged;
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), "REWARDED") {}
  // Raised when the player closes a shown ad, before Closed.
  Event<const AdInfo*, const AdReward*> Rewarded;
};

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), "INTERSTITIAL") {}
};

// How a banner is laid out.
struct BannerConfig {
  enum class Size { Standard };         ///< 320 x 50 density-independent units
  enum class Position { BottomCenter };
  Size size = Size::Standard;
  Position position = Position::BottomCenter;
  bool displayOnLoad = true;            ///< show as soon as it is loaded
  bool respectSafeArea = false;         ///< keep inside the screen's safe area
  std::optional<std::string> placement; ///< none: no placement
};

// A strip at the edge of the screen that stays while the game runs.
class BannerAd : public AdUnit {
 public:
  BannerAd(std::string adUnitId, BannerConfig config);
  const BannerConfig& config() const { return config_; }

  // Shows the loaded banner; DisplayFailed when nothing is loaded yet.
  void ShowAd();
  void HideAd();
  bool IsShown() const { return shown_; }

  Event<const AdInfo*> Expanded;
  Event<const AdInfo*> Collapsed;
  Event<const AdInfo*> LeftApplication;

 private:
  friend class AdNetwork;
  BannerConfig config_;
  bool shown_ = false;
};

}  // namespace platform
