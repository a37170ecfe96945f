// The game's one wrapper around the ad network: initialisation with the scene's app key, the
// rewarded-ad bootstrap pipeline (initialise, then preload one rewarded ad, up to three attempts
// each, every load time recorded in the save), the rewarded request flow that callers use, the
// interstitial and banner operations and an on-screen debug panel. One kept instance lives for
// the whole run and runs before every other component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/services/ad_types.h"

namespace platform {
class RewardedAd;
class InterstitialAd;
class BannerAd;
}  // namespace platform

class AdcoveAdsManager : public platform::Component {
  PLATFORM_COMPONENT(AdcoveAdsManager)

 public:
  enum class RewardedAdsPipelineState : std::int32_t {
    Idle = 0,
    Initializing = 1,
    InitFailedExhausted = 2,
    LoadingRewarded = 3,
    LoadFailedExhausted = 4,
    RewardedReady = 5,
  };
  using Action = std::function<void()>;

  static constexpr int kExecutionOrder = -1000;
  static constexpr int RewardedBootstrapMaxAttempts = 3;
  static constexpr float TestSuiteReturnGraceSeconds = 0.45f;  ///< real s before a touch counts as the return
  static constexpr float TestSuiteTimeoutSeconds = 120.f;      ///< unscaled s before a request is refused

  // --- Designer-set fields
  bool dontDestroyOnLoad = true;               ///< the kept instance survives scene loads
  bool initializeOnStart = true;               ///< run the bootstrap pipeline by itself after start
  float initializeDelaySeconds = 3;            ///< game seconds before the pipeline begins (not negative)
  bool adaptersDebug = true;                   ///< the network's adapter-debug switch, set before init
  std::string androidAppKey;                   ///< app key on Android (and other platforms, see GetAppKeyForCurrentPlatform)
  std::string iosAppKey;                       ///< app key on iOS
  std::string appKeyOverride;                  ///< when not blank, the app key on every platform
  std::string userId;                          ///< passed to init; blank passes none
  std::string rewardedAdUnitId;                ///< ad unit ids on every platform but iOS
  std::string interstitialAdUnitId;
  std::string bannerAdUnitId;
  std::string iosRewardedAdUnitId;             ///< ad unit ids on iOS
  std::string iosInterstitialAdUnitId;
  std::string iosBannerAdUnitId;
  std::string rewardedPlacement;               ///< placement names; blank is none
  std::string interstitialPlacement;
  std::string bannerPlacement;
  float rewardedLoadAttemptTimeoutSeconds = 40;  ///< real s one pipeline load waits (at least 5 used)
  float initCallbackTimeoutSeconds = 30;         ///< real s one pipeline init waits (at least 10 used)
  bool showDebugGui = false;                   ///< draw the debug panel
  float debugGuiScale = 1.5f;                  ///< the panel's scale; below 0.5 counts as 0.5
  std::int32_t debugGuiWidth = 520;            ///< panel units
  std::int32_t debugGuiButtonHeight = 56;
  std::int32_t debugGuiFontSize = 22;
  std::int32_t debugGuiPadding = 12;           ///< distance from the top-left corner

  // The kept instance; other subsystems test it for none first.
  static platform::Handle<AdcoveAdsManager> Instance;

  // --- Initialisation and the rewarded pipeline
  void Initialize();
  void CreateRewardedAdIfNeeded();
  void LoadRewarded();
  RewardedAdsPipelineState GetRewardedAdsPipelineState() const { return _rewardedPipelineState; }
  // Runs the pipeline again after it gave up.
  void NotifyStageEndedRetryRewardedAdsPipeline();
  // The trimmed app key of this platform, or none.
  std::optional<std::string> GetAppKeyForCurrentPlatform() const;

  // --- The rewarded request flow
  bool IsRewardedReady() const { return true; }
  // Exactly one of the two runs, once: later from the frame or focus handling, or at once when
  // the request is refused.
  void TryShowRewarded(Action onUserEarnedReward, Action onDidNotEarnReward);
  void LaunchTestSuite();

  // --- Interstitial, banner and the tools (the debug panel's buttons)
  void ValidateIntegration();
  void CreateAdObjectsIfNeeded();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowRewarded();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();

  // --- State
  bool initAttempted() const { return _initAttempted; }
  bool initSucceeded() const { return _initSucceeded; }
  const std::optional<std::string>& lastInitError() const { return _lastInitError; }
  bool rewardFlowActive() const { return _testSuiteRewardFlowActive; }
  bool pipelineRunning() const { return _rewardedBootstrapPipelineRunning; }

  // The platform's name as logs print it ("LinuxPlayer").
  static std::string PlatformName();
  // Back to no instance.
  static void ResetStatics();

  int ExecutionOrder() const override { return kExecutionOrder; }
  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  AdcoveAdsManager();
  ~AdcoveAdsManager() override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void OnGui() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;

 private:
  // Ad unit ids of this platform, untrimmed.
  const std::string& RewardedUnitId() const;
  const std::string& InterstitialUnitId() const;
  const std::string& BannerUnitId() const;
  void LogMissingAppKey();

  // Network callbacks.
  void HandleInitSuccess();
  void HandleInitFailed(const platform::AdError* error);
  void HandleImpression(const platform::ImpressionData* data);
  void HandleRewardedAdLoaded(const platform::AdInfo* info);
  void HandleRewardedAdLoadFailed(const platform::AdError* error);
  void TryCommitRewardedLoadDurationSample();

  // The pipeline.
  platform::Routine BootstrapDelayedThenPipelineRoutine();
  platform::Routine RewardedBootstrapPipeline(bool loadOnly);
  void StartPipeline(bool loadOnly);

  // The reward flow.
  void TryCompleteTestSuiteRewardFlow();
  void CloseTestSuiteRewardFlow();
  platform::Routine TestSuiteTimeoutRoutine();

  void DrawDebugGui();
  void AttachInterstitialCallbacks();
  void AttachBannerCallbacks();

  bool _initAttempted = false;
  bool _initSucceeded = false;
  std::optional<std::string> _lastInitError;
  bool _initCallbackPending = false;
  std::unique_ptr<platform::RewardedAd> _rewarded;
  std::unique_ptr<platform::InterstitialAd> _interstitial;
  std::unique_ptr<platform::BannerAd> _banner;
  float _rewardedLoadRequestedAt = -1;
  RewardedAdsPipelineState _rewardedPipelineState = RewardedAdsPipelineState::Idle;
  platform::RoutineHandle _pipelineRoutine;
  bool _rewardedBootstrapPipelineRunning = false;

  bool _testSuiteRewardFlowActive = false;
  bool _suspendedOrLostFocusDuringTestSuiteFlow = false;
  float _testSuiteFlowOpenedAt = -1;
  Action _testSuiteOnEarned;
  Action _testSuiteOnNotEarned;
  bool _testSuitePrevApplicationFocused = false;
  platform::RoutineHandle _testSuiteTimeoutRoutine;
};

// The pipeline state's name ("RewardedReady").
const char* RewardedAdsPipelineStateName(AdcoveAdsManager::RewardedAdsPipelineState state);
