// The cloud backend: events, user id and properties go to the mobile analytics service; user
// documents and counters go to the default document database. Without a database it is not
// ready and does nothing at all. Nothing is queued or retried; failed writes are logged only.
#pragma once

#include <memory>

#include "analytics/i_analytics_service.h"
#include "platform/services/document_fields.h"
#include "platform/services/event_parameter.h"

namespace platform {
class AnalyticsService;
class DocumentDatabase;
}  // namespace platform

namespace Velmora::Analytics {

class CloudnestAnalyticsService final : public IAnalyticsService {
 public:
  // Takes the default database instance and switches analytics collection on.
  CloudnestAnalyticsService();
  ~CloudnestAnalyticsService() override;

  bool IsReady() const override { return ready_; }
  void SetUserId(std::string_view userId) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void LogEvent(std::string_view eventName) override;
  void LogEvent(std::string_view eventName, const AnalyticsMap& parameters) override;
  void WriteUserDocument(std::string_view collection, std::string_view documentId,
                         const AnalyticsMap& fields) override;
  void IncrementUserField(std::string_view collection, std::string_view documentId, std::string_view field,
                          std::int64_t delta) override;

  // One entry as a typed event parameter: none gives "", booleans 1 or 0, the signed integers up
  // to 64 bits and bytes give integers, double and float give doubles, anything else its text.
  static platform::EventParameter ToParameter(std::string_view key, const AnalyticsValue& value);
  // One entry as a document field value (booleans stay booleans, integers widen to 64 bits).
  static platform::FieldWrite ToFieldWrite(const AnalyticsValue& value);

 private:
  std::shared_ptr<platform::DocumentDatabase> database_;
  std::shared_ptr<platform::AnalyticsService> analytics_;
  bool ready_ = false;  ///< fixed at construction: the database exists
};

}  // namespace Velmora::Analytics
