// The analytics backend: where the facade sends events, user properties, document writes and
// counters. Operations return at once; none fails to its caller. An empty text is an absent one.
#pragma once

#include <cstdint>
#include <string_view>

#include "analytics/analytics_value.h"

namespace Velmora::Analytics {

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  // Whether the backend forwards anything.
  virtual bool IsReady() const = 0;
  // The user id attached to later events.
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
  virtual void LogEvent(std::string_view eventName) = 0;
  // The map is the caller's: it is read before the call returns and not kept.
  virtual void LogEvent(std::string_view eventName, const AnalyticsMap& parameters) = 0;
  // Merges `fields` into the document (created when missing; other fields stay).
  virtual void WriteUserDocument(std::string_view collection, std::string_view documentId,
                                 const AnalyticsMap& fields) = 0;
  // Adds `delta` to one integer field, atomically on the server (a missing field counts as 0).
  virtual void IncrementUserField(std::string_view collection, std::string_view documentId, std::string_view field,
                                  std::int64_t delta) = 0;
};

}  // namespace Velmora::Analytics
