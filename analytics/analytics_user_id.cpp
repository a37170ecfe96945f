/*
 * Supplies a local user id that survives restarts by reading it from the settings store, checking
 * its shape and replacing it when unfit. GetLegacyOrNull reads the same key, so after
 * GetOrCreateFallback has stored an id it returns that id.
 */
#include "analytics/analytics_user_id.h"

#include "platform/core/log.h"
#include "platform/system/random_id.h"
#include "platform/system/settings.h"

namespace Velmora::Analytics {

bool AnalyticsUserId::IsWellFormed(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string AnalyticsUserId::GetOrCreateFallback() {
  const std::string stored = platform::Settings::Get(PrefKey);
  if (IsWellFormed(stored)) return stored;
  // A damaged or hand-edited value would end up in document paths: replace it.
  if (!stored.empty())
    platform::Log::Warning("[Analytics] Stored fallback user_id is malformed; replacing it with a new one.");
  std::string id = platform::NewRandomId128Hex();
  // Saved at once so the next run finds the same id; if saving fails, the id is still returned and
  // used.
  platform::Settings::Set(PrefKey, id);
  if (const auto saved = platform::Settings::Save(); !saved.ok())
    platform::Log::Warning("[Analytics] Could not save the fallback user_id ({}); it lasts for this run only.",
                           saved.reason);
  return id;
}

// Only reads: it creates nothing and does not check the text's shape.
std::optional<std::string> AnalyticsUserId::GetLegacyOrNull() {
  std::string stored = platform::Settings::Get(PrefKey);
  if (stored.empty()) return std::nullopt;
  return stored;
}

}  // namespace Velmora::Analytics
