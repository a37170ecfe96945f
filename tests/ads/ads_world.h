// A headless world with a fresh save root (writes go nowhere), the local ad network on its
// default script and a Linux desktop as the platform; Make builds an ad service with the local
// network's test values, changed by the test's function before it wakes.
#pragma once

#include <functional>
#include <string>

#include "ads/adcove_ads_manager.h"
#include "platform/services/ad_network.h"
#include "tests/support/headless_world.h"

namespace adstest {

class AdsWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override;

  // A new object holding an ad service: app key "test-app-key", ad units "rw-unit",
  // "is-unit" and "bn-unit", no start delay; `configure` runs before its creation step.
  AdcoveAdsManager* Make(const std::function<void(AdcoveAdsManager&)>& configure = {});
  // Makes one, steps until its initialisation answered and its first load is done.
  AdcoveAdsManager* MakeInitialised(const std::function<void(AdcoveAdsManager&)>& configure = {});
  // Runs frames of 1/60 s until `seconds` of time have passed.
  void StepSeconds(double seconds);
  // The run-time platform's name seen by the game ("LinuxPlayer", "Android", "IPhonePlayer").
  void UsePlatform(const std::string& name);
  // Lines at `level` containing the fragment.
  int Count(platform::LogLevel level, const std::string& fragment) const;
};

}  // namespace adstest
