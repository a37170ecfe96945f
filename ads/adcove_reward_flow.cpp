// The rewarded request flow: a request opens the network's test-suite screen and the reward is
// granted when the player comes back to the game from it, or refused after two minutes.
#include <utility>

#include "ads/adcove_ads_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/ad_network.h"

using platform::Log;

namespace {
float RealNow() { return static_cast<float>(platform::Time::realtimeSinceStartup()); }
}  // namespace

void AdcoveAdsManager::LaunchTestSuite() {
  if (!_initSucceeded) {
    Log::Warning("[Adcove] LaunchTestSuite requires successful init.");
    return;
  }
  platform::AdNetwork::LaunchTestSuite();
}

void AdcoveAdsManager::TryShowRewarded(Action onUserEarnedReward, Action onDidNotEarnReward) {
  // Both refusals run the callback before this method returns and leave the flow's state
  // untouched. A request already in progress therefore keeps its own callbacks and its timer.
  if (!_initSucceeded) {
    Log::Warning("[Adcove][INTERNAL] Init not succeeded; cannot open Test Suite.");
    if (onDidNotEarnReward) onDidNotEarnReward();
    return;
  }
  if (_testSuiteRewardFlowActive) {
    Log::Warning("[Adcove][INTERNAL] Test Suite reward flow already active.");
    if (onDidNotEarnReward) onDidNotEarnReward();
    return;
  }
  // The whole state is in place before the test suite is launched, so a pause or focus event
  // raised during that call finds an open flow.
  _testSuiteRewardFlowActive = true;
  _suspendedOrLostFocusDuringTestSuiteFlow = false;
  _testSuiteFlowOpenedAt = RealNow();
  _testSuitePrevApplicationFocused = platform::Input::hasFocus();
  _testSuiteOnEarned = std::move(onUserEarnedReward);
  _testSuiteOnNotEarned = std::move(onDidNotEarnReward);
  LaunchTestSuite();
  // An earlier timer is stopped first, so that it can't count against the new request.
  _testSuiteTimeoutRoutine.Stop();
  _testSuiteTimeoutRoutine = StartRoutine(TestSuiteTimeoutRoutine());
}

void AdcoveAdsManager::OnPause(bool paused) {
  if (!_testSuiteRewardFlowActive) return;
  // Leaving the app is remembered, and coming back then completes the flow at once, even within
  // the grace period.
  if (paused) _suspendedOrLostFocusDuringTestSuiteFlow = true;
  else TryCompleteTestSuiteRewardFlow();
}

void AdcoveAdsManager::OnFocus(bool focused) {
  if (!_testSuiteRewardFlowActive) return;
  if (!focused) _suspendedOrLostFocusDuringTestSuiteFlow = true;
  else TryCompleteTestSuiteRewardFlow();
}

void AdcoveAdsManager::OnLateUpdate() {
  if (!_testSuiteRewardFlowActive || _testSuiteFlowOpenedAt < 0) return;
  // A flow opened at 10.0 ignores touches until 10.45, so the tap that made the request is not
  // taken for the player's return. Focus is still tracked, so that a change just after the period
  // is noticed.
  if (RealNow() - _testSuiteFlowOpenedAt < TestSuiteReturnGraceSeconds) {
    _testSuitePrevApplicationFocused = platform::Input::hasFocus();
    return;
  }
  const bool focused = platform::Input::hasFocus();
  // Besides regained focus, a touch or click while focused counts as the return, which covers a
  // test-suite screen that never took focus from the game.
  if (focused && (!_testSuitePrevApplicationFocused || platform::Input::touchCount() > 0 ||
                  platform::Input::mouseButtonPressedThisFrame()))
    TryCompleteTestSuiteRewardFlow();
  _testSuitePrevApplicationFocused = focused;
}

void AdcoveAdsManager::TryCompleteTestSuiteRewardFlow() {
  if (!_testSuiteRewardFlowActive) return;
  const bool graceOver = _testSuiteFlowOpenedAt >= 0 && RealNow() - _testSuiteFlowOpenedAt >= TestSuiteReturnGraceSeconds;
  // Either sign is enough: the app was left, or the grace period has passed. With neither, the
  // flow stays open.
  if (!_suspendedOrLostFocusDuringTestSuiteFlow && !graceOver) return;
  // The callback is moved out first because closing the flow clears both. It runs last, when the
  // flow is already closed, so it may make a new request itself.
  Action earned = std::move(_testSuiteOnEarned);
  CloseTestSuiteRewardFlow();
  Log::Info("[Adcove][INTERNAL] Returned after Test Suite; granting reward (no production ad analytics).");
  if (earned) earned();
}

void AdcoveAdsManager::CloseTestSuiteRewardFlow() {
  _testSuiteTimeoutRoutine.Stop();
  _testSuiteTimeoutRoutine = {};
  _testSuiteRewardFlowActive = false;
  _suspendedOrLostFocusDuringTestSuiteFlow = false;
  _testSuiteFlowOpenedAt = -1;
  _testSuiteOnEarned = nullptr;
  _testSuiteOnNotEarned = nullptr;
}

platform::Routine AdcoveAdsManager::TestSuiteTimeoutRoutine() {
  float elapsed = 0;
  for (;;) {
    if (!_testSuiteRewardFlowActive) {
      _testSuiteTimeoutRoutine = {};
      co_return;
    }
    // Unscaled time keeps the limit at 120 seconds even while the game is slowed or paused through
    // its time scale.
    elapsed += platform::Time::unscaledDeltaTime();
    if (elapsed >= TestSuiteTimeoutSeconds) {
      // The same order as on success: take the callback, close the flow, then call it.
      Action notEarned = std::move(_testSuiteOnNotEarned);
      CloseTestSuiteRewardFlow();
      Log::Warning("[Adcove][INTERNAL] Test Suite reward flow timed out.");
      if (notEarned) notEarned();
      co_return;
    }
    co_await platform::NextFrame{};
  }
}
