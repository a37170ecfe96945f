/*
 * Writes straight into the static state of the save and analytics classes, so a call takes effect
 * at once and lasts until something overwrites it.
 */
#include "tests/support/test_seam.h"

#include "analytics/analytics_manager.h"
#include "analytics/null_analytics_service.h"
#include "core/save_data_object.h"

void TestSeam::SetQueuedSaveHandler(std::function<void(float)> handler) {
  SaveDataObject::queuedSaveHandler_ = std::move(handler);
}

std::int64_t TestSeam::SaveCount() { return SaveDataObject::saveCount_; }

void TestSeam::UseAnalyticsService(std::unique_ptr<Velmora::Analytics::IAnalyticsService> service, std::string userId) {
  using Velmora::Analytics::AnalyticsManager;
  // This call never leaves s_Service null.
  AnalyticsManager::s_Service = service ? std::move(service) : std::make_unique<Velmora::Analytics::NullAnalyticsService>();
  AnalyticsManager::s_UserId = std::move(userId);
}
