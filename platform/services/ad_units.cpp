/*
 * Guards the calls on ad objects and passes them to AdNetwork, which does the work. An object
 * registers itself when constructed and unregisters once, through DestroyAd or its destructor;
 * after that, loading, showing and hiding do nothing.
 */
#include "platform/services/ad_units.h"

#include <utility>

#include "platform/services/ad_network.h"

namespace platform {

namespace {
// Incremented before use, so the first ad gets id 1 and ids are not reused when ads are destroyed.
std::uint64_t g_nextAdId = 0;
}

AdUnit::AdUnit(std::string adUnitId, std::string adFormat)
    : adUnitId_(std::move(adUnitId)), adFormat_(std::move(adFormat)), id_(++g_nextAdId) {
  AdNetwork::Register(this);
}

AdUnit::~AdUnit() { DestroyAd(); }

void AdUnit::LoadAd() {
  if (destroyed_) return;
  AdNetwork::Load(*this);
}

void AdUnit::DestroyAd() {
  if (destroyed_) return;
  destroyed_ = true;
  ready_ = false;
  AdNetwork::Unregister(this);
}

AdInfo AdUnit::Info() const {
  AdInfo info;
  info.adUnitId = adUnitId_;
  info.adFormat = adFormat_;
  info.networkName = "LocalNetwork";
  info.placement = placement_;
  return info;
}

void FullScreenAd::ShowAd(const std::optional<std::string>& placement) {
  if (destroyed_) return;
  placement_ = placement.value_or("");
  AdNetwork::Show(*this);
}

BannerAd::BannerAd(std::string adUnitId, BannerConfig config)
    : AdUnit(std::move(adUnitId), "BANNER"), config_(std::move(config)) {
  placement_ = config_.placement.value_or("");
}

// A repeated call returns early; shown_ is only read here, not set.
void BannerAd::ShowAd() {
  if (destroyed_ || shown_) return;
  AdNetwork::BannerShown(*this, true);
}

void BannerAd::HideAd() {
  if (destroyed_ || !shown_) return;
  AdNetwork::BannerShown(*this, false);
}

}  // namespace platform
