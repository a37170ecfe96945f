/*
 * Adds the ad component to an inactive object, so its fields are filled before activation lets it
 * start.
 */
#include "tests/support/local_ad_service.h"

#include "platform/core/object.h"

namespace testsupport {

AdcoveAdsManager* CreateLocalAdService(const std::function<void(AdcoveAdsManager&)>& configure) {
  auto* holder = platform::Object::Create("Ads");
  holder->SetActive(false);
  auto* ads = holder->AddComponent<AdcoveAdsManager>();
  ads->androidAppKey = "test-app-key";
  ads->rewardedAdUnitId = "rw-unit";
  ads->interstitialAdUnitId = "is-unit";
  ads->bannerAdUnitId = "bn-unit";
  ads->initializeDelaySeconds = 0;
  // Runs after the defaults, so a test can override each of them.
  if (configure) configure(*ads);
  holder->SetActive(true);
  return ads;
}

}  // namespace testsupport
