// An analytics backend that keeps what it is sent, for tests that check the game's events:
//   TestSeam::UseAnalyticsService(std::make_unique<RecordingAnalytics>(sent), "uid");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/i_analytics_service.h"

namespace testsupport {

struct SentAnalytics {
  std::string name;                         // the event, or "+" and the field of an increment
  Velmora::Analytics::AnalyticsMap params;  // the event's parameters
};

// A 64-bit integer parameter of a sent event, or none.
inline std::optional<std::int64_t> IntParam(const SentAnalytics& s, std::string_view key) {
  const auto* v = s.params.Find(key);
  if (!v) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&v->storage())) return *i;
  return std::nullopt;
}

class RecordingAnalytics : public Velmora::Analytics::IAnalyticsService {
 public:
  explicit RecordingAnalytics(std::vector<SentAnalytics>& sent) : sent_(sent) {}
  bool IsReady() const override { return true; }
  void SetUserId(std::string_view) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view name) override { sent_.push_back({std::string(name), {}}); }
  void LogEvent(std::string_view name, const Velmora::Analytics::AnalyticsMap& p) override {
    sent_.push_back({std::string(name), p});
  }
  void WriteUserDocument(std::string_view, std::string_view, const Velmora::Analytics::AnalyticsMap&) override {}
  void IncrementUserField(std::string_view, std::string_view, std::string_view field, std::int64_t) override {
    sent_.push_back({"+" + std::string(field), {}});
  }

 private:
  std::vector<SentAnalytics>& sent_;
};

}  // namespace testsupport
