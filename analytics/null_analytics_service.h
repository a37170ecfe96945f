// The backend that swallows everything: in place until the cloud backend is ready, and for good
// when the cloud services are unavailable.
#pragma once

#include "analytics/i_analytics_service.h"

namespace Velmora::Analytics {

class NullAnalyticsService final : public IAnalyticsService {
 public:
  bool IsReady() const override { return true; }
  void SetUserId(std::string_view) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, const AnalyticsMap&) override {}
  void WriteUserDocument(std::string_view, std::string_view, const AnalyticsMap&) override {}
  void IncrementUserField(std::string_view, std::string_view, std::string_view, std::int64_t) override {}
};

}  // namespace Velmora::Analytics
