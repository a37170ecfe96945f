/*
 * Forwards analytics calls to two shared services that it picks up once, at construction: events,
 * the user id and properties go to the analytics service, document merges and increments to the
 * database. Both paths hang on the database: without one, ready_ is false and even plain events
 * are dropped. Values arrive as a variant and become the receiving service's own types in
 * ToParameter and ToFieldWrite, which share TextForm for what they send as plain text. Because the
 * handles are kept, a set installed later through CloudServices does not reach an object that
 * already exists.
 */
#include "analytics/cloudnest_analytics_service.h"

#include <fmt/format.h>

#include <type_traits>
#include <vector>

#include "analytics/cloud_services.h"
#include "platform/core/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/document_database.h"

namespace Velmora::Analytics {

namespace {

// The text form of the values that travel as text.
template <class V>
std::string TextForm(const V& v) {
  // An empty value becomes "". The cast makes an int8 print as a number (65 gives "65"), while a
  // char stays the character it holds (65 gives "A").
  if constexpr (std::is_same_v<V, std::monostate>) return {};
  else if constexpr (std::is_same_v<V, std::string>) return v;
  else if constexpr (std::is_same_v<V, char>) return std::string(1, v);
  else if constexpr (std::is_same_v<V, EnumValue>) return v.name;
  else if constexpr (std::is_same_v<V, OtherValue>) return v.text;
  else if constexpr (std::is_same_v<V, TextIfMissing>) return v.text;
  else if constexpr (std::is_same_v<V, std::int8_t>) return fmt::format("{}", static_cast<int>(v));
  else return fmt::format("{}", v);
}

}  // namespace

// Members are initialised in the order the header declares them, so database_ is set before ready_
// tests it; keep ready_ declared after it.
CloudnestAnalyticsService::CloudnestAnalyticsService()
    : database_(CloudServices::DefaultDatabase()), analytics_(CloudServices::Analytics()), ready_(database_ != nullptr) {
  // The analytics handle can be null while the database exists. Such an object is still ready and
  // writes documents, so the event methods test both conditions.
  if (analytics_) analytics_->SetCollectionEnabled(true);
}

CloudnestAnalyticsService::~CloudnestAnalyticsService() = default;

platform::EventParameter CloudnestAnalyticsService::ToParameter(std::string_view key, const AnalyticsValue& value) {
  platform::EventParameter p{std::string(key), std::string()};
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // Each test matches one exact type, with no conversions, so a numeric type missing from
        // these lists would go out as text. Here true becomes the integer 1, and a TextIfMissing
        // loses its condition and sends just its text.
        if constexpr (std::is_same_v<V, bool>) p.value = std::int64_t{v ? 1 : 0};
        else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::int32_t> ||
                           std::is_same_v<V, std::int16_t> || std::is_same_v<V, std::uint8_t>)
          p.value = static_cast<std::int64_t>(v);
        else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, float>) p.value = static_cast<double>(v);
        else p.value = TextForm(v);
      },
      value.storage());
  return p;
}

platform::FieldWrite CloudnestAnalyticsService::ToFieldWrite(const AnalyticsValue& value) {
  // The lambda states its return type because std::visit needs the same result type for each
  // alternative, while the branches produce a bool, an integer, a double, a text or a conditional
  // write.
  return std::visit(
      [](const auto& v) -> platform::FieldWrite {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) return v;
        else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::int32_t> ||
                           std::is_same_v<V, std::int16_t> || std::is_same_v<V, std::uint8_t>)
          return static_cast<std::int64_t>(v);
        else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, float>) return static_cast<double>(v);
        else if constexpr (std::is_same_v<V, TextIfMissing>)
          return platform::FieldSetIfMissing{platform::DocumentValue(v.text)};
        else return TextForm(v);
      },
      value.storage());
}

void CloudnestAnalyticsService::SetUserId(std::string_view userId) {
  if (!ready_ || !analytics_) return;
  analytics_->SetUserId(userId);
}

void CloudnestAnalyticsService::SetUserProperty(std::string_view key, std::string_view value) {
  if (!ready_ || !analytics_) return;
  analytics_->SetUserProperty(key, value);
}

void CloudnestAnalyticsService::LogEvent(std::string_view eventName) {
  if (!ready_ || !analytics_) return;
  analytics_->LogEvent(eventName);
}

void CloudnestAnalyticsService::LogEvent(std::string_view eventName, const AnalyticsMap& parameters) {
  if (!ready_ || !analytics_) return;
  // An event with an empty map is sent the same way as one logged without parameters.
  if (parameters.empty()) {
    analytics_->LogEvent(eventName);
    return;
  }
  std::vector<platform::EventParameter> typed;
  typed.reserve(parameters.size());
  // The entries are converted before the call, so the service gets typed values and the caller's
  // map is no longer needed once this method returns.
  for (const auto& [key, value] : parameters) typed.push_back(ToParameter(key, value));
  analytics_->LogEvent(eventName, typed);
}

void CloudnestAnalyticsService::WriteUserDocument(std::string_view collection, std::string_view documentId,
                                                  const AnalyticsMap& fields) {
  // Without a collection or document id there is nothing to address, so the call is dropped with
  // no log line. An empty field map is not filtered out and still reaches the database.
  if (!ready_ || collection.empty() || documentId.empty()) return;
  platform::FieldWrites copy;
  for (const auto& [key, value] : fields) copy.insert_or_assign(key, ToFieldWrite(value));
  // Runs on the database's worker: it reads the outcome and writes one line, nothing else.
  database_->SetMerge(collection, documentId, copy, [](const platform::TaskOutcome& outcome) {
    // The callback captures nothing, so it does not depend on this object still existing when the
    // write finishes.
    if (outcome.IsFaulted()) platform::Log::Warning("[Analytics] Vaultdoc write failed: " + outcome.message);
  });
}

void CloudnestAnalyticsService::IncrementUserField(std::string_view collection, std::string_view documentId,
                                                   std::string_view field, std::int64_t delta) {
  if (!ready_ || collection.empty() || documentId.empty() || field.empty()) return;
  platform::FieldWrites one;
  // The delta itself is sent, not a total computed here, so no earlier read is needed. Zero and
  // negative deltas are passed on like the others.
  one.emplace(std::string(field), platform::FieldIncrement{delta});
  database_->SetMerge(collection, documentId, one, [](const platform::TaskOutcome& outcome) {
    if (outcome.IsFaulted()) platform::Log::Warning("[Analytics] Vaultdoc increment failed: " + outcome.message);
  });
}

}  // namespace Velmora::Analytics
