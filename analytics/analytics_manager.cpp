/*
 * Sends play events, counters and user documents through one replaceable static backend, and
 * drives the component that chooses that backend. Start-up stores a fallback user id, then checks
 * availability. A failed check selects the no-op backend; a passed one leads to anonymous sign-in
 * and the cloud backend, under the fallback id if sign-in fails. Both ends set backendReady, and
 * only then can a session open. Pausing closes the session, resuming opens a new one, and balance
 * changes become events. The static calls share the backend, the user id, the currency hint and a
 * pool of parameter maps.
 */
#include "analytics/analytics_manager.h"

#include <cmath>

#include "analytics/analytics_names.h"
#include "analytics/analytics_user_id.h"
#include "analytics/cloud_services.h"
#include "analytics/cloudnest_analytics_service.h"
#include "analytics/currency_feed.h"
#include "analytics/device_info_collector.h"
#include "analytics/null_analytics_service.h"
#include "analytics/utc_text.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"
#include "platform/system/random_id.h"

namespace Velmora::Analytics {

PLATFORM_REGISTER_COMPONENT(AnalyticsManager)

platform::Handle<AnalyticsManager> AnalyticsManager::s_Instance;
// Never left null: start-up and reset put a new object in its place, so the logging calls
// dereference it without a check.
std::unique_ptr<IAnalyticsService> AnalyticsManager::s_Service = std::make_unique<NullAnalyticsService>();
std::string AnalyticsManager::s_UserId;
std::string AnalyticsManager::s_CurrencySourceHint;
float AnalyticsManager::s_CurrencySourceHintExpiry = 0;

namespace {

// User "abc" gives "users/abc/sessions". The id must not be empty, or the path loses its middle
// segment; both callers test for that first.
std::string SessionsCollection(const std::string& userId) { return "users/" + userId + "/sessions"; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Static logging API

void AnalyticsManager::Log(std::string_view eventName) { s_Service->LogEvent(eventName); }

void AnalyticsManager::Log(std::string_view eventName, const AnalyticsMap& parameters) {
  s_Service->LogEvent(eventName, parameters);
}

// The rented map is out of the pool while the backend runs, so a nested Log call gets a different
// one. It is cleared right after the call, so a backend must copy whatever it wants to keep.
void AnalyticsManager::Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1) {
  auto map = ParamPool::Rent();
  map->Set(key1, std::move(value1));
  Log(eventName, *map);
  ParamPool::Return(std::move(map));
}

void AnalyticsManager::Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1,
                           std::string_view key2, AnalyticsValue value2) {
  auto map = ParamPool::Rent();
  map->Set(key1, std::move(value1));
  map->Set(key2, std::move(value2));
  Log(eventName, *map);
  ParamPool::Return(std::move(map));
}

// Parameters keep the order of the arguments. If two keys are equal, the later value replaces the
// earlier one and the event carries fewer entries.
void AnalyticsManager::Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1,
                           std::string_view key2, AnalyticsValue value2, std::string_view key3,
                           AnalyticsValue value3) {
  auto map = ParamPool::Rent();
  map->Set(key1, std::move(value1));
  map->Set(key2, std::move(value2));
  map->Set(key3, std::move(value3));
  Log(eventName, *map);
  ParamPool::Return(std::move(map));
}

void AnalyticsManager::IncrementUserStat(std::string_view field, std::int64_t delta) {
  // The zero test also means that a session shorter than one second writes nothing to the
  // play-time counter.
  if (delta == 0 || s_UserId.empty()) return;
  s_Service->IncrementUserField(AnalyticsCollections::Users, s_UserId, field, delta);
}

void AnalyticsManager::SetUserProperty(std::string_view key, std::string_view value) {
  s_Service->SetUserProperty(key, value);
}

void AnalyticsManager::WriteUserProfile(const AnalyticsMap& fields) {
  if (s_UserId.empty()) return;
  s_Service->WriteUserDocument(AnalyticsCollections::Users, s_UserId, fields);
}

// Call this just before changing a balance. A second hint replaces the first and restarts the
// window; an empty source works as no hint.
void AnalyticsManager::HintNextCurrencySource(std::string_view source) {
  s_CurrencySourceHint = std::string(source);
  s_CurrencySourceHintExpiry = platform::Time::unscaledTime() + CurrencyHintWindowSeconds;
}

std::string AnalyticsManager::ResolveCurrencySource() {
  if (s_CurrencySourceHint.empty()) return AnalyticsSources::Unknown;
  // The limit is inclusive: a hint given at 10.0 holds up to and including 10.5. Reading does not
  // use it up, so several balance changes inside the window all carry the same source.
  if (platform::Time::unscaledTime() <= s_CurrencySourceHintExpiry) return s_CurrencySourceHint;
  return AnalyticsSources::Unknown;
}

// ---------------------------------------------------------------------------------------------
// Parameter map pool

std::vector<std::unique_ptr<AnalyticsMap>>& AnalyticsManager::ParamPool::Stack() {
  // Built on first use and shared by every Log overload. There is no lock, which is why the
  // logging API is bound to the main thread.
  static std::vector<std::unique_ptr<AnalyticsMap>> stack = [] {
    std::vector<std::unique_ptr<AnalyticsMap>> s;
    s.reserve(8);
    return s;
  }();
  return stack;
}

std::unique_ptr<AnalyticsMap> AnalyticsManager::ParamPool::Rent() {
  auto& stack = Stack();
  if (stack.empty()) {
    // Only an empty pool allocates. The reserved room survives Clear, so a reused map takes its
    // few entries without growing again.
    auto map = std::make_unique<AnalyticsMap>();
    map->Reserve(MapCapacity);
    return map;
  }
  auto map = std::move(stack.back());
  stack.pop_back();
  map->Clear();
  return map;
}

void AnalyticsManager::ParamPool::Return(std::unique_ptr<AnalyticsMap> map) {
  if (!map) return;
  map->Clear();
  auto& stack = Stack();
  // With 32 maps already at rest the extra one is not stored and is freed when this function
  // returns.
  if (stack.size() < MaxPooled) stack.push_back(std::move(map));
}

std::size_t AnalyticsManager::ParamPool::PooledCount() { return Stack().size(); }

void AnalyticsManager::ResetStatics() {
  // Only the shared statics are reset; session and balance fields belong to the component and stay
  // as they are.
  s_Instance.Reset();
  s_Service = std::make_unique<NullAnalyticsService>();
  s_UserId.clear();
  s_CurrencySourceHint.clear();
  s_CurrencySourceHintExpiry = 0;
  ParamPool::Stack().clear();
}

// ---------------------------------------------------------------------------------------------
// Component life

void AnalyticsManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("trackSessions", trackSessions);
  v.Field("trackCurrencyChanges", trackCurrencyChanges);
  v.Field("lastGold", lastGold);
  v.Field("lastGem", lastGem);
  v.Field("lastKey01", lastKey01);
}

void AnalyticsManager::OnCreate() {
  // The claim must come first: an instance that fails it returns here and so cannot replace the
  // user id or backend already in use.
  if (!platform::ClaimKeptInstance(s_Instance, this, {.keepAcrossScenes = true})) return;
  // Set before the backend starts, because the path without a successful sign-in uses this id for
  // the cloud documents. It also puts the id in the settings store, where OnAuthReady looks for
  // it.
  s_UserId = AnalyticsUserId::GetOrCreateFallback();
  InitializeBackend();
}

void AnalyticsManager::OnDestroy() {
  platform::ReleaseKeptInstance(s_Instance, this);
}

void AnalyticsManager::InitializeBackend() {
  auto check = CloudServices::Availability();
  if (!check) {
    platform::Log::Warning("[Analytics] Cloudnest unavailable: no availability check. Using Null service.");
    UseNullService();
    return;
  }
  // The callback may run after this component is destroyed, so it captures a handle and looks the
  // object up again instead of holding a bare pointer.
  platform::Handle<AnalyticsManager> self(this);
  check->CheckAvailability([self](const platform::AvailabilityResult& result) {
    AnalyticsManager* me = self.get();
    if (!me) return;
    // A check that fails outright tells as much as an unavailable service.
    if (!result.outcome.IsCompleted()) {
      const std::string reason = result.outcome.message.empty() ? "check failed" : result.outcome.message;
      platform::Log::Warning("[Analytics] Cloudnest availability check failed: " + reason + ". Using Null service.");
      me->UseNullService();
      return;
    }
    if (result.status == platform::AvailabilityStatus::Available) {
      me->SignInAnonymouslyAndInitialize();
      return;
    }
    platform::Log::Warning("[Analytics] Cloudnest unavailable: {}. Using Null service.",
                           platform::AvailabilityStatusName(result.status));
    me->UseNullService();
  });
}

void AnalyticsManager::UseNullService() {
  s_Service = std::make_unique<NullAnalyticsService>();
  // Must precede BeginSession, which refuses to open anything while this is false. Sessions are
  // still tracked on the no-op backend, so pause and quit follow the same path either way.
  backendReady = true;
  if (trackSessions) BeginSession();
}

void AnalyticsManager::SignInAnonymouslyAndInitialize() {
  auto auth = CloudServices::Auth();
  if (auth) {
    // A user who is still signed in is reused, which keeps the same uid and skips a new sign-in
    // request.
    if (auto user = auth->CurrentUser()) {
      OnAuthReady(*user);
      return;
    }
  }
  if (!auth) {
    platform::Log::Warning("[Analytics] Anonymous sign-in failed: sign-in service unavailable. "
                           "Continuing with fallback user_id=" + s_UserId + ".");
    InitializeCloudnestServiceWithCurrentId(false);
    return;
  }
  platform::Handle<AnalyticsManager> self(this);
  auth->SignInAnonymously([self](const platform::SignInResult& result) {
    AnalyticsManager* me = self.get();
    if (!me) return;
    // Completion alone is not enough: without a user there is no uid to switch to, so that case
    // also falls back.
    if (result.outcome.IsCompleted() && result.user) {
      me->OnAuthReady(*result.user);
      return;
    }
    platform::Log::Warning("[Analytics] Anonymous sign-in failed: " + result.outcome.message +
                           ". Continuing with fallback user_id=" + s_UserId + ".");
    me->InitializeCloudnestServiceWithCurrentId(false);
  });
}

void AnalyticsManager::OnAuthReady(const platform::AuthUser& user) {
  const std::optional<std::string> legacy = AnalyticsUserId::GetLegacyOrNull();
  // Replaces the fallback id before the backend starts, so the backend and the first session both
  // use the signed-in uid.
  s_UserId = user.userId;
  InitializeCloudnestServiceWithCurrentId(true);
  // OnCreate makes sure a fallback id is stored, so this normally runs on every signed-in start,
  // not just the first. The write comes after the cloud service is in place; earlier it would go
  // to the no-op one.
  if (legacy && !legacy->empty() && *legacy != s_UserId) {
    AnalyticsMap fields;
    fields.Set("legacy_guid", *legacy);
    // The first sighting stays the first: the server keeps a stamp it already holds.
    fields.Set("first_seen_utc", TextIfMissing{UtcNowText()});
    s_Service->WriteUserDocument(AnalyticsCollections::Users, s_UserId, fields);
    platform::Log::Info("[Analytics] Legacy GUID recorded on new uid=" + s_UserId + ": " + *legacy);
  }
}

void AnalyticsManager::InitializeCloudnestServiceWithCurrentId(bool isAuthed) {
  s_Service = std::make_unique<CloudnestAnalyticsService>();
  // The id is set before the device snapshot and the session, so whatever they send reaches a
  // backend that already knows its user.
  s_Service->SetUserId(s_UserId);
  platform::Log::Info("[Analytics] Cloudnest ready. uid={} authed={}", s_UserId, isAuthed ? "True" : "False");
  DeviceInfoCollector::SystemInfoSnapshot();
  backendReady = true;
  if (trackSessions) BeginSession();
}

// ---------------------------------------------------------------------------------------------
// Sessions

void AnalyticsManager::BeginSession() {
  // The second test makes a resume harmless while a session is already open, for example one that
  // start-up has just begun.
  if (!backendReady || sessionActive) return;
  sessionActive = true;
  sessionId = platform::NewRandomId128Hex();
  sessionStartRealtime = static_cast<float>(platform::Time::realtimeSinceStartup());
  Log(AnalyticsEventNames::SessionStart, AnalyticsParamNames::SessionId, sessionId);
  // The start event goes out even without a user id; only the document needs one, because its path
  // contains it.
  if (!s_UserId.empty()) {
    AnalyticsMap fields;
    fields.Set("session_id", sessionId);
    fields.Set("start_time_utc", UtcNowText());
    s_Service->WriteUserDocument(SessionsCollection(s_UserId), sessionId, fields);
  }
  IncrementUserStat("session_count", 1);
}

void AnalyticsManager::EndSession() {
  // Pause followed by quit calls this twice; the second call stops here, so the play time is
  // counted once.
  if (!sessionActive) return;
  sessionActive = false;
  const double elapsed = platform::Time::realtimeSinceStartup() - sessionStartRealtime;
  // Whole seconds, rounded down: 95.8 becomes 95. Zero or less gives 0, which also covers a start
  // time that rounding to float has moved slightly ahead of the clock.
  const std::int64_t seconds = elapsed > 0 ? static_cast<std::int64_t>(std::trunc(elapsed)) : 0;
  Log(AnalyticsEventNames::SessionEnd, AnalyticsParamNames::SessionId, sessionId,
      AnalyticsParamNames::DurationSeconds, seconds);
  IncrementUserStat("total_play_seconds", seconds);
  if (!s_UserId.empty() && !sessionId.empty()) {
    AnalyticsMap fields;
    fields.Set("end_time_utc", UtcNowText());
    fields.Set("duration_seconds", seconds);
    // Same collection and document id as in BeginSession, so the start and end of a session meet
    // in one document.
    s_Service->WriteUserDocument(SessionsCollection(s_UserId), sessionId, fields);
  }
}

void AnalyticsManager::OnPause(bool paused) {
  // Until start-up has chosen a backend, pause and resume are ignored; start-up opens the first
  // session itself.
  if (!trackSessions || !backendReady) return;
  if (paused)
    EndSession();
  else
    BeginSession();
}

void AnalyticsManager::OnQuit() {
  if (s_Instance.get() != this) return;
  // Ending the session queues its last event and document, so it has to happen before the flushes
  // below.
  if (trackSessions) EndSession();
  // The stand-ins keep what is queued in memory: put it in the store before the process ends.
  if (auto analytics = CloudServices::Analytics()) analytics->Flush();
  if (auto database = CloudServices::DefaultDatabase()) database->Flush();
}

// ---------------------------------------------------------------------------------------------
// Currency tracking

void AnalyticsManager::SubscribeCurrency(bool subscribe) {
  // The delegates are built anew on each call, so removal depends on a delegate matching by object
  // and method, not by identity.
  const platform::Delegate<std::int32_t> gold(this, &AnalyticsManager::OnGoldChanged);
  const platform::Delegate<std::int32_t> gem(this, &AnalyticsManager::OnGemChanged);
  const platform::Delegate<std::int32_t> key(this, &AnalyticsManager::OnKey01Changed);
  if (subscribe) {
    CurrencyFeed::Changed(CurrencyType::Gold).Add(gold);
    CurrencyFeed::Changed(CurrencyType::Gem).Add(gem);
    CurrencyFeed::Changed(CurrencyType::Key01).Add(key);
  } else {
    CurrencyFeed::Changed(CurrencyType::Gold).Remove(gold);
    CurrencyFeed::Changed(CurrencyType::Gem).Remove(gem);
    CurrencyFeed::Changed(CurrencyType::Key01).Remove(key);
  }
}

void AnalyticsManager::OnEnable() {
  if (trackCurrencyChanges) SubscribeCurrency(true);
}

void AnalyticsManager::OnDisable() {
  // The switch must have the same value here as it had in OnEnable, otherwise the handlers are not
  // taken off the feed.
  if (trackCurrencyChanges) SubscribeCurrency(false);
}

void AnalyticsManager::OnStart() {
  if (!trackCurrencyChanges) return;
  // Fills only balances still unset. A value loaded with the fields, or one seen by a handler
  // since OnEnable, is kept, so a change against it is still reported.
  if (lastGold == NoBaseline) lastGold = CurrencyFeed::Balance(CurrencyType::Gold);
  if (lastGem == NoBaseline) lastGem = CurrencyFeed::Balance(CurrencyType::Gem);
  if (lastKey01 == NoBaseline) lastKey01 = CurrencyFeed::Balance(CurrencyType::Key01);
}

void AnalyticsManager::OnGoldChanged(std::int32_t newValue) { HandleCurrency(CurrencyType::Gold, newValue, lastGold); }
void AnalyticsManager::OnGemChanged(std::int32_t newValue) { HandleCurrency(CurrencyType::Gem, newValue, lastGem); }
void AnalyticsManager::OnKey01Changed(std::int32_t newValue) {
  HandleCurrency(CurrencyType::Key01, newValue, lastKey01);
}

// lastValue refers to the caller's own field and is updated before the early return, so a first
// sighting sets the baseline silently. After that, 100 to 70 gives a difference of -30: a spent
// event with amount 30, and 30 added to the counter ending in "_spent". The amount is never
// negative; direction shows only in the event name and the counter's suffix.
void AnalyticsManager::HandleCurrency(CurrencyType type, std::int32_t newValue, std::int32_t& lastValue) {
  const std::int32_t previous = lastValue;
  lastValue = newValue;
  if (previous == NoBaseline || newValue == previous) return;
  // Balances may sit far apart (no lower bound): take the difference in 64 bits.
  const std::int64_t difference = static_cast<std::int64_t>(newValue) - previous;
  const std::int64_t amount = difference < 0 ? -difference : difference;
  const bool earned = difference > 0;
  const char* name = CurrencyTypeName(type);
  Log(earned ? AnalyticsEventNames::CurrencyEarned : AnalyticsEventNames::CurrencySpent,
      AnalyticsParamNames::CurrencyType, name, AnalyticsParamNames::Delta, amount, AnalyticsParamNames::Source,
      ResolveCurrencySource());
  IncrementUserStat(std::string("total_") + name + (earned ? "_earned" : "_spent"), amount);
}

}  // namespace Velmora::Analytics

PLATFORM_RESET_HOOK(Velmora::Analytics::AnalyticsManager::ResetStatics);
