// An ad service on the local network with the tests' values: app key "test-app-key", ad units
// "rw-unit", "is-unit" and "bn-unit", no start delay. `configure` runs before its creation
// step; the caller steps the world for it to initialise (four frames answer the default script).
#pragma once

#include <functional>

#include "ads/adcove_ads_manager.h"

namespace testsupport {

AdcoveAdsManager* CreateLocalAdService(const std::function<void(AdcoveAdsManager&)>& configure = {});

}  // namespace testsupport
