// The analytics facade: the one entry point for play events, user properties, the user's cloud
// documents and counters. Its operations are static and forward to the current backend (the
// no-op one until start-up is done). The one kept component runs the start-up (fallback id,
// availability check, anonymous sign-in, cloud backend, device snapshot), opens a session for
// each stretch in the foreground, and turns every balance change into an earned/spent event.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/analytics_value.h"
#include "analytics/i_analytics_service.h"
#include "core/currency_type.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

namespace platform {
struct AuthUser;
}
struct TestSeam;

namespace Velmora::Analytics {

class AnalyticsManager : public platform::Component {
  PLATFORM_COMPONENT(AnalyticsManager)

 public:
  static constexpr float CurrencyHintWindowSeconds = 0.5f;  ///< how long an announced source holds (unscaled s)
  static constexpr std::int32_t NoBaseline = std::numeric_limits<std::int32_t>::min();

  // --- Designer-set fields
  bool trackSessions = true;            ///< record play sessions
  bool trackCurrencyChanges = true;     ///< follow the three currency events at all
  std::int32_t lastGold = NoBaseline;   ///< last gold balance seen; NoBaseline until the first
  std::int32_t lastGem = NoBaseline;    ///< last gem balance seen
  std::int32_t lastKey01 = NoBaseline;  ///< last key balance seen

  // --- Start-up and session state
  bool backendReady = false;         ///< start-up chose its final backend; sessions may begin
  bool sessionActive = false;        ///< a session is open
  std::string sessionId;             ///< the open session's id, 32 lowercase hexadecimal digits
  float sessionStartRealtime = 0;    ///< real seconds since start-up when it opened

  // The kept instance, or none.
  static AnalyticsManager* Instance() { return s_Instance.get(); }

  // --- Static logging API (main thread only)
  static IAnalyticsService& Service() { return *s_Service; }
  // The current user id; empty until start-up sets it.
  static const std::string& UserId() { return s_UserId; }

  static void Log(std::string_view eventName);
  // The map is the caller's and is not kept.
  static void Log(std::string_view eventName, const AnalyticsMap& parameters);
  static void Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1);
  static void Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1, std::string_view key2,
                  AnalyticsValue value2);
  static void Log(std::string_view eventName, std::string_view key1, AnalyticsValue value1, std::string_view key2,
                  AnalyticsValue value2, std::string_view key3, AnalyticsValue value3);
  // Adds delta to a counter of the user document; nothing for 0 or without a user id.
  static void IncrementUserStat(std::string_view field, std::int64_t delta);
  static void SetUserProperty(std::string_view key, std::string_view value);
  // Merges fields into the user document; nothing without a user id.
  static void WriteUserProfile(const AnalyticsMap& fields);
  // Announces the source of the currency changes of the next half second of unscaled time.
  static void HintNextCurrencySource(std::string_view source);
  // The announced source while it holds, otherwise "unknown".
  static std::string ResolveCurrencySource();

  // --- Currency event handlers (the new balance)
  void OnGoldChanged(std::int32_t newValue);
  void OnGemChanged(std::int32_t newValue);
  void OnKey01Changed(std::int32_t newValue);

  // Pooled parameter maps for the short Log overloads: at most 32 kept, room for 8 entries each.
  class ParamPool {
   public:
    static constexpr std::size_t MaxPooled = 32;
    static constexpr std::size_t MapCapacity = 8;
    static std::unique_ptr<AnalyticsMap> Rent();
    static void Return(std::unique_ptr<AnalyticsMap> map);
    static std::size_t PooledCount();

   private:
    friend class AnalyticsManager;
    static std::vector<std::unique_ptr<AnalyticsMap>>& Stack();
  };

  // Back to the process's first state: no-op backend, no user id, no hint, empty pool, no
  // instance.
  static void ResetStatics();

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  void InitializeBackend();
  void SignInAnonymouslyAndInitialize();
  void OnAuthReady(const platform::AuthUser& user);
  void InitializeCloudnestServiceWithCurrentId(bool isAuthed);
  void UseNullService();
  void BeginSession();
  void EndSession();
  void HandleCurrency(CurrencyType type, std::int32_t newValue, std::int32_t& lastValue);
  void SubscribeCurrency(bool subscribe);

  friend struct ::TestSeam;  // tests/support/test_seam.h: a backend and a user id put in place directly

  static platform::Handle<AnalyticsManager> s_Instance;
  static std::unique_ptr<IAnalyticsService> s_Service;
  static std::string s_UserId;
  static std::string s_CurrencySourceHint;
  static float s_CurrencySourceHintExpiry;
};

}  // namespace Velmora::Analytics
