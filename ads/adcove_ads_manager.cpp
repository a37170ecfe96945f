/*
 * Brings up the ad network and preloads one rewarded ad, retrying both steps. After an optional
 * delay, OnStart's routine runs the pipeline, which waits frame by frame for network callbacks to
 * clear a pending flag or fill in a result. The same init and load methods can be called directly,
 * and the running flag keeps a direct init from loading alongside the pipeline. Ad objects are
 * created only after init has succeeded and are destroyed with the component. The state the
 * pipeline ends in decides whether a later stage-end notification starts it again.
 */
#include "ads/adcove_ads_manager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/save_data_object.h"
#include "core/table_text.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_units.h"
#include "platform/system/system_info.h"

PLATFORM_REGISTER_COMPONENT(AdcoveAdsManager)

using platform::AdError;
using platform::AdInfo;
using platform::AdNetwork;
using platform::AdText;
using platform::Log;

platform::Handle<AdcoveAdsManager> AdcoveAdsManager::Instance;
PLATFORM_RESET_HOOK(AdcoveAdsManager::ResetStatics);

namespace {

bool IsBlank(const std::string& s) { return TableText::Trim(s).empty(); }
bool IsIosPlayer() { return AdcoveAdsManager::PlatformName() == "IPhonePlayer"; }
bool IsAndroidPlayer() { return AdcoveAdsManager::PlatformName() == "Android"; }
// Timeouts and load durations are measured on this clock rather than in game time, so slowing or
// pausing the game doesn't stretch them.
float RealNow() { return static_cast<float>(platform::Time::realtimeSinceStartup()); }

// Tearing down one ad object must not stop the others.
template <class T>
void DestroyGuarded(std::unique_ptr<T>& ad) {
  // The pointer is reset whether or not DestroyAd throws, so a second call finds null and does
  // nothing.
  try {
    if (ad) ad->DestroyAd();
  } catch (const std::exception&) {
  }
  ad.reset();
}

}  // namespace

const char* RewardedAdsPipelineStateName(AdcoveAdsManager::RewardedAdsPipelineState state) {
  using S = AdcoveAdsManager::RewardedAdsPipelineState;
  switch (state) {
    case S::Idle: return "Idle";
    case S::Initializing: return "Initializing";
    case S::InitFailedExhausted: return "InitFailedExhausted";
    case S::LoadingRewarded: return "LoadingRewarded";
    case S::LoadFailedExhausted: return "LoadFailedExhausted";
    case S::RewardedReady: return "RewardedReady";
  }
  // Reached only by a value outside the enumerators, such as one cast from the integer 9.
  return "Idle";
}

AdcoveAdsManager::AdcoveAdsManager() = default;
// Defined here rather than in the header because the unique_ptr members point to classes the
// header only forward-declares; destroying them needs the full types from ad_units.h.
AdcoveAdsManager::~AdcoveAdsManager() = default;

std::string AdcoveAdsManager::PlatformName() { return platform::SystemInfo::Get().platformName; }

void AdcoveAdsManager::ResetStatics() { Instance.Reset(); }

void AdcoveAdsManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  // A scene button may open a rewarded request of its own (the ads check scene has one).
  m.Method<AdcoveAdsManager>("TryShowRewarded", [](AdcoveAdsManager& a) { a.TryShowRewarded(nullptr, nullptr); });
}

void AdcoveAdsManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("dontDestroyOnLoad", dontDestroyOnLoad);
  v.Field("initializeOnStart", initializeOnStart);
  v.Field("initializeDelaySeconds", initializeDelaySeconds);
  v.Field("adaptersDebug", adaptersDebug);
  v.Field("androidAppKey", androidAppKey);
  v.Field("iosAppKey", iosAppKey);
  v.Field("appKeyOverride", appKeyOverride);
  v.Field("userId", userId);
  v.Field("rewardedAdUnitId", rewardedAdUnitId);
  v.Field("interstitialAdUnitId", interstitialAdUnitId);
  v.Field("bannerAdUnitId", bannerAdUnitId);
  v.Field("iosRewardedAdUnitId", iosRewardedAdUnitId);
  v.Field("iosInterstitialAdUnitId", iosInterstitialAdUnitId);
  v.Field("iosBannerAdUnitId", iosBannerAdUnitId);
  v.Field("rewardedPlacement", rewardedPlacement);
  v.Field("interstitialPlacement", interstitialPlacement);
  v.Field("bannerPlacement", bannerPlacement);
  v.Field("rewardedLoadAttemptTimeoutSeconds", rewardedLoadAttemptTimeoutSeconds);
  v.Field("initCallbackTimeoutSeconds", initCallbackTimeoutSeconds);
  v.Field("showDebugGui", showDebugGui);
  v.Field("debugGuiScale", debugGuiScale);
  v.Field("debugGuiWidth", debugGuiWidth);
  v.Field("debugGuiButtonHeight", debugGuiButtonHeight);
  v.Field("debugGuiFontSize", debugGuiFontSize);
  v.Field("debugGuiPadding", debugGuiPadding);
}

// ---------------------------------------------------------------- life

void AdcoveAdsManager::OnCreate() {
  if (!platform::ClaimKeptInstance(Instance, this, {.keepAcrossScenes = dontDestroyOnLoad})) return;
}

void AdcoveAdsManager::OnEnable() {
  // Each subscription here has its counterpart in OnDisable, built from the same object and
  // method. Keep the two lists in step, or a disabled component goes on receiving network events.
  AdNetwork::InitCompleted().Add(platform::Delegate<>(this, &AdcoveAdsManager::HandleInitSuccess));
  AdNetwork::InitFailed().Add(platform::Delegate<const AdError*>(this, &AdcoveAdsManager::HandleInitFailed));
  AdNetwork::ImpressionDataReady().Add(
      platform::Delegate<const platform::ImpressionData*>(this, &AdcoveAdsManager::HandleImpression));
}

void AdcoveAdsManager::OnDisable() {
  AdNetwork::InitCompleted().Remove(platform::Delegate<>(this, &AdcoveAdsManager::HandleInitSuccess));
  AdNetwork::InitFailed().Remove(platform::Delegate<const AdError*>(this, &AdcoveAdsManager::HandleInitFailed));
  AdNetwork::ImpressionDataReady().Remove(
      platform::Delegate<const platform::ImpressionData*>(this, &AdcoveAdsManager::HandleImpression));
}

void AdcoveAdsManager::OnStart() {
  if (initializeOnStart) StartRoutine(BootstrapDelayedThenPipelineRoutine());
}

void AdcoveAdsManager::OnDestroy() {
  platform::ReleaseKeptInstance(Instance, this);
  // The pipeline is stopped before the ads are destroyed, because it may be suspended in the
  // middle of a load while holding a raw pointer to the rewarded ad.
  _pipelineRoutine.Stop();
  _pipelineRoutine = {};
  DestroyGuarded(_banner);
  DestroyGuarded(_interstitial);
  DestroyGuarded(_rewarded);
}

// ---------------------------------------------------------------- configuration

std::optional<std::string> AdcoveAdsManager::GetAppKeyForCurrentPlatform() const {
  auto trimmed = [](const std::string& s) -> std::optional<std::string> {
    if (IsBlank(s)) return std::nullopt;
    return std::string(TableText::Trim(s));
  };
  // The override wins on every platform, and a blank one counts as not set.
  if (!IsBlank(appKeyOverride)) return trimmed(appKeyOverride);
  if (IsAndroidPlayer()) return trimmed(androidAppKey);
  // Platforms other than Android and iOS use the Android key and fall back to the iOS key when
  // that is blank. On "LinuxPlayer" with keys "A" and "B" the result is "A"; with a blank Android
  // key it is "B". On iOS the Android key is never used.
  if (IsIosPlayer() || IsBlank(androidAppKey)) return trimmed(iosAppKey);
  return trimmed(androidAppKey);
}

// There is no fallback between platforms: a blank iOS id on iOS stays blank and no ad object is
// created. The result refers to the field itself, so it must not outlive this component.
const std::string& AdcoveAdsManager::RewardedUnitId() const {
  return IsIosPlayer() ? iosRewardedAdUnitId : rewardedAdUnitId;
}
const std::string& AdcoveAdsManager::InterstitialUnitId() const {
  return IsIosPlayer() ? iosInterstitialAdUnitId : interstitialAdUnitId;
}
const std::string& AdcoveAdsManager::BannerUnitId() const { return IsIosPlayer() ? iosBannerAdUnitId : bannerAdUnitId; }

// ---------------------------------------------------------------- initialisation

void AdcoveAdsManager::LogMissingAppKey() {
  _lastInitError = "App Key is empty for this platform (" + PlatformName() + "). Set it in the inspector.";
  Log::Error("[Adcove] " + *_lastInitError);
}

// Starts one init attempt and returns without waiting for the outcome, which arrives in
// HandleInitSuccess or HandleInitFailed. Once init has succeeded, further calls do nothing.
void AdcoveAdsManager::Initialize() {
  if (_initSucceeded) return;
  auto appKey = GetAppKeyForCurrentPlatform();
  if (!appKey || IsBlank(*appKey)) {
    LogMissingAppKey();
    // No callback will follow when nothing was sent, so the flag is cleared here to release a
    // pipeline that is waiting on it.
    _initCallbackPending = false;
    return;
  }
  _lastInitError.reset();
  // Set only after the key check, so a missing key still counts as not attempted and the debug
  // panel goes on showing "NOT STARTED".
  _initAttempted = true;
  AdNetwork::SetAdaptersDebug(adaptersDebug);
  AdNetwork::SetMetaData("is_test_suite", "enable");
  Log::Info("[Adcove] Init. plugin=" + AdNetwork::PluginVersion() + ", kestro=" + AdNetwork::EngineVersion());
  AdNetwork::Init(*appKey, IsBlank(userId) ? std::nullopt : std::optional<std::string>(userId));
}

void AdcoveAdsManager::HandleInitSuccess() {
  _lastInitError.reset();
  _initSucceeded = true;
  Log::Info("[Adcove] Init success.");
  _initCallbackPending = false;
  // A running pipeline does its own loading, with retries, so a second request is not made here.
  // This branch serves an init started from the debug panel, or a success that arrives after the
  // pipeline gave up.
  if (!_rewardedBootstrapPipelineRunning) LoadRewarded();
}

void AdcoveAdsManager::HandleInitFailed(const AdError* error) {
  _initSucceeded = false;
  // A null error leaves no stored message, and the log line then ends in empty text.
  _lastInitError = error ? std::optional<std::string>(error->ToString()) : std::nullopt;
  Log::Error("[Adcove] Init failed. " + _lastInitError.value_or(""));
  _initCallbackPending = false;
}

void AdcoveAdsManager::HandleImpression(const platform::ImpressionData* data) {
  Log::Info("[Adcove] Impression. " + AdText(data));
}

// ---------------------------------------------------------------- the rewarded ad

void AdcoveAdsManager::CreateRewardedAdIfNeeded() {
  if (!_initSucceeded) {
    Log::Warning("[Adcove] CreateRewardedAdIfNeeded requires successful init.");
    return;
  }
  // One object serves the whole life of the component; later loads reuse it and the handlers below
  // stay attached once.
  if (_rewarded || IsBlank(RewardedUnitId())) return;
  _rewarded = std::make_unique<platform::RewardedAd>(RewardedUnitId());
  auto& ad = *_rewarded;
  // The two load results go to member functions because they also close the load-time measurement.
  // The remaining handlers only write to the log.
  ad.Loaded.Add(platform::Delegate<const AdInfo*>(this, &AdcoveAdsManager::HandleRewardedAdLoaded));
  ad.LoadFailed.Add(platform::Delegate<const AdError*>(this, &AdcoveAdsManager::HandleRewardedAdLoadFailed));
  ad.Displayed.Add(platform::Delegate<const AdInfo*>::Guarded(
      this, [](const AdInfo* info) { Log::Info("[Adcove][Rewarded] Displayed. " + AdText(info)); }));
  ad.DisplayFailed.Add(platform::Delegate<const AdInfo*, const AdError*>::Guarded(
      this, [](const AdInfo* info, const AdError* error) {
        Log::Warning("[Adcove][Rewarded] DisplayFailed. " + AdText(info) + " err=" + AdText(error));
      }));
  ad.Clicked.Add(platform::Delegate<const AdInfo*>::Guarded(
      this, [](const AdInfo* info) { Log::Info("[Adcove][Rewarded] Clicked. " + AdText(info)); }));
  ad.Closed.Add(platform::Delegate<const AdInfo*>::Guarded(
      this, [](const AdInfo* info) { Log::Info("[Adcove][Rewarded] Closed. " + AdText(info)); }));
  ad.InfoChanged.Add(platform::Delegate<const AdInfo*>::Guarded(
      this, [](const AdInfo* info) { Log::Info("[Adcove][Rewarded] InfoChanged. " + AdText(info)); }));
  // The network's own reward event is logged and grants nothing in the game; callers get their
  // reward through the request flow.
  ad.Rewarded.Add(platform::Delegate<const AdInfo*, const platform::AdReward*>::Guarded(
      this, [](const AdInfo* info, const platform::AdReward* reward) {
        Log::Info("[Adcove][Rewarded] Rewarded. {} reward={}:{}", AdText(info), reward ? reward->name : "",
                  reward ? std::to_string(reward->amount) : "");
      }));
}

// Makes a single load request with no retry and no timeout; RewardedBootstrapPipeline is the
// variant with both.
void AdcoveAdsManager::LoadRewarded() {
  CreateRewardedAdIfNeeded();
  if (!_rewarded) {
    Log::Warning("[Adcove][Rewarded] Missing ad unit id / object.");
    return;
  }
  // The start time is set before LoadAd so that a result delivered inside that call can already be
  // measured.
  _rewardedLoadRequestedAt = RealNow();
  _rewarded->LoadAd();
}

void AdcoveAdsManager::TryCommitRewardedLoadDurationSample() {
  // A negative time means no load is being measured. Resetting it below gives at most one sample
  // per request: a load asked for at 100.0 and answered at 103.5 records 3.5, and a second
  // callback records nothing. Failed loads are recorded as well.
  if (_rewardedLoadRequestedAt < 0) return;
  const float sample = RealNow() - _rewardedLoadRequestedAt;
  _rewardedLoadRequestedAt = -1;
  SaveDataObject::RecordRewardedAdLoadDurationSeconds(sample);
}

void AdcoveAdsManager::HandleRewardedAdLoaded(const AdInfo* info) {
  TryCommitRewardedLoadDurationSample();
  Log::Info("[Adcove][Rewarded] Loaded. " + AdText(info));
}

void AdcoveAdsManager::HandleRewardedAdLoadFailed(const AdError* error) {
  TryCommitRewardedLoadDurationSample();
  Log::Warning("[Adcove][Rewarded] LoadFailed. " + AdText(error));
}

// ---------------------------------------------------------------- the bootstrap pipeline

platform::Routine AdcoveAdsManager::BootstrapDelayedThenPipelineRoutine() {
  if (initializeDelaySeconds > 0) co_await platform::WaitSeconds(initializeDelaySeconds);
  // Checked after the delay, because a stage-end notification may have started the pipeline
  // meanwhile. If init succeeded during the wait, the new pipeline goes straight to loading.
  if (!_rewardedBootstrapPipelineRunning) StartPipeline(_initSucceeded);
}

void AdcoveAdsManager::StartPipeline(bool loadOnly) {
  auto handle = StartRoutine(RewardedBootstrapPipeline(loadOnly));
  // A pipeline that ended inside its first step has already cleared its handle.
  if (_rewardedBootstrapPipelineRunning) _pipelineRoutine = handle;
}

// Restarts the pipeline only from a state in which it is not working and has no ad. While it runs,
// or once it has reached RewardedReady, the call does nothing, so it can be made after each stage.
void AdcoveAdsManager::NotifyStageEndedRetryRewardedAdsPipeline() {
  if (_rewardedBootstrapPipelineRunning) return;
  using S = RewardedAdsPipelineState;
  if (_rewardedPipelineState == S::Idle || _rewardedPipelineState == S::InitFailedExhausted) {
    // Initialisation may have succeeded since (the debug panel's "Init"): its callback will not
    // come again, so go straight to loading.
    StartPipeline(_initSucceeded);
  } else if (_rewardedPipelineState == S::LoadFailedExhausted && _initSucceeded) {
    StartPipeline(true);
  }
}

platform::Routine AdcoveAdsManager::RewardedBootstrapPipeline(bool loadOnly) {
  using S = RewardedAdsPipelineState;
  // Set before the first wait, so that HandleInitSuccess and StartPipeline see a running pipeline
  // even if a callback arrives inside Init.
  _rewardedBootstrapPipelineRunning = true;
  _rewardedPipelineState = loadOnly ? S::LoadingRewarded : S::Initializing;
  // Each exit of the routine goes through here, so state, flag and handle change together. A
  // missed call would leave the running flag set and block later restarts.
  auto finish = [this](S state) {
    _rewardedPipelineState = state;
    _rewardedBootstrapPipelineRunning = false;
    _pipelineRoutine = {};
  };

  if (loadOnly) {
    if (!_initSucceeded) {
      Log::Warning("[Adcove][Pipeline] loadOnly requested but Init has not succeeded.");
      finish(S::InitFailedExhausted);
      co_return;
    }
  } else {
    auto appKey = GetAppKeyForCurrentPlatform();
    // A missing key ends the pipeline without using up the attempts, since a retry would read the
    // same fields.
    if (!appKey || IsBlank(*appKey)) {
      LogMissingAppKey();
      finish(S::InitFailedExhausted);
      co_return;
    }
    bool succeeded = false;
    for (int attempt = 1; attempt <= RewardedBootstrapMaxAttempts; ++attempt) {
      _rewardedPipelineState = S::Initializing;
      // Must come before Initialize, which can clear the flag before it returns. Set afterwards,
      // it would wipe out that answer and the loop would wait for the full timeout.
      _initCallbackPending = true;
      Initialize();
      // The default of 30 started at second 50 gives a deadline of 80, while a setting of 4 is
      // raised to 10. Three unanswered attempts at the default thus take about 90 seconds.
      const float deadline = RealNow() + std::max(initCallbackTimeoutSeconds, 10.f);
      while (_initCallbackPending && RealNow() < deadline) co_await platform::NextFrame{};
      if (_initCallbackPending) {
        Log::Warning("[Adcove][Pipeline] Init callback timeout; treating as failure for this attempt.");
        _initCallbackPending = false;
      }
      // A cleared pending flag says only that an answer came, or that waiting ended; whether init
      // worked is read from _initSucceeded.
      if (_initSucceeded) {
        succeeded = true;
        break;
      }
      Log::Warning("[Adcove][Pipeline] Init failed (attempt {}/{}).", attempt, RewardedBootstrapMaxAttempts);
    }
    if (!succeeded) {
      finish(S::InitFailedExhausted);
      co_return;
    }
  }

  _rewardedPipelineState = S::LoadingRewarded;
  bool loaded = false;
  for (int attempt = 1; attempt <= RewardedBootstrapMaxAttempts; ++attempt) {
    CreateRewardedAdIfNeeded();
    if (!_rewarded) {
      Log::Warning("[Adcove][Pipeline] Rewarded ad unit missing; cannot Load.");
      // Another attempt would not help: with init done, the object is missing only because the
      // unit id is blank.
      break;
    }
    // 0 = waiting, 1 = loaded, 2 = failed; shared so the callbacks never outlive what they write.
    auto result = std::make_shared<int>(0);
    platform::Delegate<const AdInfo*> onLoaded([result](const AdInfo*) {
      // The first answer wins, so a later event can't turn a load into a failure or the reverse.
      if (*result == 0) *result = 1;
    });
    platform::Delegate<const AdError*> onFailed([result](const AdError*) {
      if (*result == 0) *result = 2;
    });
    platform::RewardedAd* ad = _rewarded.get();
    // Both are added before LoadAd so that an immediate answer is not lost.
    ad->Loaded.Add(onLoaded);
    ad->LoadFailed.Add(onFailed);
    _rewardedLoadRequestedAt = RealNow();
    ad->LoadAd();
    const float deadline = RealNow() + std::max(rewardedLoadAttemptTimeoutSeconds, 5.f);
    while (*result == 0 && RealNow() < deadline) co_await platform::NextFrame{};
    // The ad may have been replaced or destroyed during the wait, so the raw pointer is compared
    // before it is used again.
    if (_rewarded.get() == ad) {
      ad->Loaded.Remove(onLoaded);
      ad->LoadFailed.Remove(onFailed);
    }
    // On a timeout neither load handler has closed the measurement, so the time waited is recorded
    // here, about 40 seconds with the default setting. After an answer the handler has already
    // done it.
    if (*result == 0) TryCommitRewardedLoadDurationSample();
    if (*result == 1) {
      loaded = true;
      break;
    }
    Log::Warning("[Adcove][Pipeline] Rewarded Load failed or timeout (attempt {}/{}).", attempt,
                 RewardedBootstrapMaxAttempts);
  }
  // The ad is asked once more, because a Loaded event alone doesn't prove it can still be shown.
  // Loaded but not ready ends as LoadFailedExhausted, which permits a retry.
  finish(loaded && _rewarded && _rewarded->IsAdReady() ? S::RewardedReady : S::LoadFailedExhausted);
}
