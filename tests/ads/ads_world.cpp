/*
 * Gives each test new save data, an emptied log and a fixed platform name, then creates the ad
 * service on request and steps frames until its answers can be checked.
 */
#include "tests/ads/ads_world.h"

#include <cmath>

#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/system/system_info.h"
#include "tests/support/local_ad_service.h"
#include "tests/support/test_seam.h"

namespace adstest {

void AdsWorld::SetUp() {
  HeadlessWorld::SetUp();
  log->Clear();
  SaveDataObject::data = std::make_unique<SaveDataObject>();
  TestSeam::SetQueuedSaveHandler([](float) {});
  UsePlatform("LinuxPlayer");
}

void AdsWorld::UsePlatform(const std::string& name) {
  platform::SystemInfoValues v;
  v.engineVersion = "1.0.0";
  v.platformName = name;
  platform::SystemInfo::Override(v);
}

AdcoveAdsManager* AdsWorld::Make(const std::function<void(AdcoveAdsManager&)>& configure) {
  return testsupport::CreateLocalAdService(configure);
}

AdcoveAdsManager* AdsWorld::MakeInitialised(const std::function<void(AdcoveAdsManager&)>& configure) {
  auto* ads = Make(configure);
  Step(4);
  return ads;
}

// A part frame is rounded up: 0.51 s is 30.6 frames and runs 31. The 1e-6 keeps a product that
// lands a hair above a whole number from costing one frame more.
void AdsWorld::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60 - 1e-6))); }

int AdsWorld::Count(platform::LogLevel level, const std::string& fragment) const { return log->Count(level, fragment); }

}  // namespace adstest
