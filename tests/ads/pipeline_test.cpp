// The ad service's start-up: app key choice, initialisation and the rewarded bootstrap pipeline
// against the scripted local network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_data_object.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "tests/ads/ads_world.h"

namespace adstest {
namespace {

using platform::AdAnswer;
using platform::AdNetwork;
using platform::AdNetworkScript;
using platform::LogLevel;
using State = AdcoveAdsManager::RewardedAdsPipelineState;

class Pipeline : public AdsWorld {};

// Notes whether the ad service was already there when its own steps ran.
class OrderProbe : public platform::Component {
 public:
  // These start false, so a step that never ran fails the test just as one that ran too early
  // does.
  bool createdAfterAds = false, enabledAfterAds = false, startedAfterAds = false;

 protected:
  void OnCreate() override { createdAfterAds = static_cast<bool>(AdcoveAdsManager::Instance); }
  void OnEnable() override { enabledAfterAds = static_cast<bool>(AdcoveAdsManager::Instance); }
  void OnStart() override {
    // A live instance isn't enough here: a running pipeline shows that the service's own start
    // step came before this one.
    auto* ads = AdcoveAdsManager::Instance.get();
    startedAfterAds = ads && ads->pipelineRunning();
  }
};

// Sets the two answer modes and the load delay in seconds; everything else keeps the script's
// defaults.
AdNetworkScript Script(AdAnswer::Mode init, AdAnswer::Mode load, float loadDelay = 0) {
  AdNetworkScript s;
  s.init.mode = init;
  s.load.mode = load;
  s.load.delaySeconds = loadDelay;
  return s;
}

TEST_F(Pipeline, SuccessInitialisesWithTheMetadataAndEndsReadyWithOneSample) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.adaptersDebug = false; });
  // After one frame the network has received the key but its answer hasn't been handled, so the
  // pipeline is still initialising. The next three frames cover the answer and the first load.
  Step(1);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Initializing);
  EXPECT_EQ(AdNetwork::lastAppKey(), "test-app-key");
  EXPECT_FALSE(AdNetwork::lastUserId().has_value());
  EXPECT_EQ(AdNetwork::MetaData("is_test_suite"), "enable");
  EXPECT_FALSE(AdNetwork::adaptersDebug());
  Step(3);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::RewardedReady);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[Adcove] Init. plugin=" + AdNetwork::PluginVersion() + ", kestro=1.0.0"));
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove] Init success."), 1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Loaded. adUnitId=rw-unit"), 1);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 1);
  EXPECT_FALSE(ads->pipelineRunning());
}

// The wait per attempt has a floor of 10 s. A setting of 30 s ends after 3 x 30 = 90 s, while a
// setting of 2 s ends after 3 x 10 = 30 s, not 6 s.
TEST_F(Pipeline, ASilentInitialisationTimesOutThreeTimes) {
  struct Case {
    float timeout;
    double endsAfter;  // seconds of real time
  };
  for (const Case& c : std::vector<Case>{{30, 90}, {2, 30}}) {
    SCOPED_TRACE(c.timeout);
    TearDown();
    SetUp();
    AdNetwork::SetScript(Script(AdAnswer::Mode::Silent, AdAnswer::Mode::Succeed));
    auto* ads = Make([&](AdcoveAdsManager& a) { a.initCallbackTimeoutSeconds = c.timeout; });
    // The state is checked half a second on each side of the expected end: at 89.5 s and 90.5 s in
    // the first case, 29.5 s and 30.5 s in the second.
    StepSeconds(c.endsAfter - 0.5);
    EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Initializing);
    StepSeconds(1);
    EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::InitFailedExhausted);
    EXPECT_EQ(AdNetwork::initCallCount(), 3);
    EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Pipeline] Init callback timeout; treating as failure for this attempt."), 3);
    for (const char* line : {"[Adcove][Pipeline] Init failed (attempt 1/3).", "[Adcove][Pipeline] Init failed (attempt 2/3).",
                             "[Adcove][Pipeline] Init failed (attempt 3/3)."})
      EXPECT_EQ(Count(LogLevel::Warning, line), 1) << line;
  }
}

TEST_F(Pipeline, AFailingInitialisationLogsItsErrorEachAttempt) {
  struct Case {
    bool withError;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{{true, "[Adcove] Init failed. code=204, message=No fill"},
                                         {false, "[Adcove] Init failed. "}}) {
    TearDown();
    SetUp();
    // A failure that is answered ends its attempt without waiting for the time-out, so three
    // attempts fit into the ten frames below.
    auto script = Script(AdAnswer::Mode::Fail, AdAnswer::Mode::Succeed);
    script.init.withObject = c.withError;
    AdNetwork::SetScript(script);
    auto* ads = Make();
    Step(10);
    EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::InitFailedExhausted);
    int exact = 0;
    // Whole lines are compared because Count looks for fragments: the line without error details,
    // trailing space included, is also the beginning of the one with them.
    for (const auto& l : log->Lines()) exact += l.level == LogLevel::Error && l.text == c.line;
    EXPECT_EQ(exact, 3) << c.line;
    EXPECT_EQ(Count(LogLevel::Warning, "Init callback timeout"), 0);
    EXPECT_TRUE(ads->initAttempted());
    // When the network gives no error object, no last error is stored, even though the attempt is
    // known to have failed.
    EXPECT_EQ(ads->lastInitError().has_value(), c.withError);
  }
}

// An attempt that times out is still recorded, with the time it waited. The wait has a floor of 5
// s, so a setting of 1 s gives three samples of about 5 s each, and the test steps 16 s.
TEST_F(Pipeline, LoadsThatNeverAnswerGiveThreeTimedSamples) {
  struct Case {
    float timeout;
    float perAttempt;
  };
  for (const Case& c : std::vector<Case>{{40, 40}, {1, 5}}) {
    SCOPED_TRACE(c.timeout);
    TearDown();
    SetUp();
    AdNetwork::SetScript(Script(AdAnswer::Mode::Succeed, AdAnswer::Mode::Silent));
    auto* ads = Make([&](AdcoveAdsManager& a) { a.rewardedLoadAttemptTimeoutSeconds = c.timeout; });
    StepSeconds(3 * c.perAttempt + 1);
    EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::LoadFailedExhausted);
    EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 3);
    // The tolerance of 0.05 s allows for three frames of 1/60 s.
    EXPECT_NEAR(SaveDataObject::GetRewardedAdLoadMinSeconds(), c.perAttempt, 0.05);
    EXPECT_NEAR(SaveDataObject::GetRewardedAdLoadMaxSeconds(), c.perAttempt, 0.05);
    EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Pipeline] Rewarded Load failed or timeout (attempt 3/3)."), 1);
  }
}

TEST_F(Pipeline, ALateLoadAnswerAfterTheTimeOutAddsNoSample) {
  // The answer comes at about 45 s, after the first attempt gave up at about 40 s and during the
  // second.
  AdNetwork::SetScript(Script(AdAnswer::Mode::Succeed, AdAnswer::Mode::Succeed, 45));
  auto* ads = Make();
  StepSeconds(41);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 1);
  StepSeconds(6);  // the first request's answer arrives now and resolves the second attempt
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::RewardedReady);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 2);
  // A load begun by the second attempt near 40 s would be answered near 85 s. This wait runs from
  // 47 s to 107 s and so covers it, and the count must stay at 2.
  StepSeconds(60);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 2);
}

TEST_F(Pipeline, TheStartDelayRunsInGameTimeAndThePipelineInRealTime) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.initializeDelaySeconds = 3; });
  // With game time stopped, ten seconds of frames don't use up any of the 3 s delay, so the
  // service stays idle and the network isn't called.
  platform::Time::SetTimeScale(0);
  StepSeconds(10);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Idle);
  EXPECT_EQ(AdNetwork::initCallCount(), 0);
  platform::Time::SetTimeScale(1);
  StepSeconds(3.1);
  EXPECT_EQ(AdNetwork::initCallCount(), 1);
  EXPECT_NE(ads->GetRewardedAdsPipelineState(), State::Idle);

  TearDown();
  SetUp();
  // The second half checks the opposite. The delay passes in game time, then time stops, and the
  // silent initialisation must still run out: 91 s covers three attempts of 30 s.
  AdNetwork::SetScript(Script(AdAnswer::Mode::Silent, AdAnswer::Mode::Succeed));
  ads = Make([](AdcoveAdsManager& a) { a.initializeDelaySeconds = 3; });
  StepSeconds(3.1);
  platform::Time::SetTimeScale(0);
  StepSeconds(91);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::InitFailedExhausted);
}

TEST_F(Pipeline, TheServiceRunsBeforeComponentsOfTheDefaultOrder) {
  OrderProbe* probe = nullptr;
  {
    // The probe is made first, so creation order alone would leave its flags false. Sharing one
    // batch lets the components' execution order decide, and the batch must close before the frame
    // is stepped.
    platform::Engine::ActivationBatch batch;
    probe = platform::Object::Create("Probe")->AddComponent<OrderProbe>();
    Make();
  }
  Step(1);
  EXPECT_TRUE(probe->createdAfterAds);
  EXPECT_TRUE(probe->enabledAfterAds);
  EXPECT_TRUE(probe->startedAfterAds);
}

TEST_F(Pipeline, NoDelayStartsThePipelineWithinTheStartStep) {
  auto* ads = Make();
  // Make alone doesn't start anything: the pipeline begins in the first frame, which already
  // contains the network call.
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Idle);
  Step(1);
  EXPECT_EQ(AdNetwork::initCallCount(), 1);
  EXPECT_TRUE(ads->pipelineRunning());
}

TEST_F(Pipeline, TheAppKeyFollowsThePlatform) {
  struct Case {
    std::string platform, android, ios, override_;
    std::string expected;  // "" = no key
  };
  // A non-blank override wins on the platforms tried here, and keys are trimmed. The desktop takes
  // the Android key and falls back to the iOS one when that is blank, so " " and " ios-key\t" give
  // "ios-key". Android and iPhone don't borrow each other's key.
  const std::vector<Case> cases = {
      {"LinuxPlayer", "and", "ios", "", "and"},
      {"LinuxPlayer", "", "ios", "", "ios"},
      {"LinuxPlayer", " ", " ios-key\t", "", "ios-key"},
      {"Android", "", "ios", "", ""},
      {"Android", "and", "ios", "", "and"},
      {"IPhonePlayer", "and", "ios", "", "ios"},
      {"IPhonePlayer", "and", "", "", ""},
      {"Android", "and", "ios", "  over  ", "over"},
      {"IPhonePlayer", "and", "ios", "\tover ", "over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform + "/" + c.android + "/" + c.ios + "/" + c.override_);
    UsePlatform(c.platform);
    // A bare object is enough because choosing the key needs just its fields and the platform
    // name. It isn't attached to an object or started.
    AdcoveAdsManager probe;
    probe.androidAppKey = c.android;
    probe.iosAppKey = c.ios;
    probe.appKeyOverride = c.override_;
    EXPECT_EQ(probe.GetAppKeyForCurrentPlatform().value_or(""), c.expected);
  }
}

TEST_F(Pipeline, TheTrimmedOverrideReachesTheNetworkAndIosUsesItsOwnUnits) {
  // The platform is set before the service is made, so its whole start-up sees iOS. The loaded
  // unit must then be "ios-rw" and not the "rw-unit" used on the desktop.
  UsePlatform("IPhonePlayer");
  auto* ads = Make([](AdcoveAdsManager& a) {
    a.appKeyOverride = "  spaced-key ";
    a.userId = "player-7";
    a.iosRewardedAdUnitId = "ios-rw";
  });
  Step(4);
  EXPECT_EQ(AdNetwork::lastAppKey(), "spaced-key");
  EXPECT_EQ(AdNetwork::lastUserId(), "player-7");
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::RewardedReady);
  EXPECT_TRUE(log->Contains("[Adcove][Rewarded] Loaded. adUnitId=ios-rw"));
}

TEST_F(Pipeline, NoAppKeyEndsAtOnceAndEveryInitialiseSaysSo) {
  // The desktop falls back to the iOS key when this one is blank, so the test also depends on the
  // factory leaving the iOS key blank.
  auto* ads = Make([](AdcoveAdsManager& a) { a.androidAppKey = ""; });
  Step(1);
  const std::string line = "[Adcove] App Key is empty for this platform (LinuxPlayer). Set it in the inspector.";
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::InitFailedExhausted);
  // A missing key isn't retried: one frame gives one error and the final state, with no network
  // call. A later direct call to Initialize logs the error again.
  EXPECT_EQ(Count(LogLevel::Error, line), 1);
  ads->Initialize();
  EXPECT_EQ(Count(LogLevel::Error, line), 2);
  EXPECT_EQ(AdNetwork::initCallCount(), 0);
  // The stored error is the logged text without its "[Adcove] " prefix.
  EXPECT_EQ(ads->lastInitError(), "App Key is empty for this platform (LinuxPlayer). Set it in the inspector.");
}

// Initialisation succeeds here, but without an ad unit the load stage gives up after one warning
// and makes no further attempts. A direct load has a different warning of its own.
TEST_F(Pipeline, NoRewardedUnitEndsLoadFailed) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.rewardedAdUnitId = ""; });
  Step(4);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::LoadFailedExhausted);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Pipeline] Rewarded ad unit missing; cannot Load."), 1);
  ads->LoadRewarded();
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Rewarded] Missing ad unit id / object."), 1);
}

TEST_F(Pipeline, PreloadsBeforeInitialisationWarnAndLoadNothing) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.initializeOnStart = false; });
  Step(1);
  ads->CreateRewardedAdIfNeeded();
  ads->LoadRewarded();
  // The count is 2 because LoadRewarded tries to create the ad itself, repeating the warning from
  // the direct call above it.
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove] CreateRewardedAdIfNeeded requires successful init."), 2);
  EXPECT_EQ(Count(LogLevel::Warning, "[Adcove][Rewarded] Missing ad unit id / object."), 1);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Idle);
}

// A direct Initialize also leads to a rewarded load and a timing sample, but the state stays Idle
// because the pipeline never ran. One frame brings the initialisation answer and the next the
// load.
TEST_F(Pipeline, AnInitialisationOutsideThePipelineLoadsAtOnce) {
  auto* ads = Make([](AdcoveAdsManager& a) { a.initializeOnStart = false; });
  Step(1);
  ads->Initialize();
  Step(1);
  EXPECT_TRUE(ads->initSucceeded());
  Step(1);
  EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Loaded."), 1);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 1);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::Idle);
}

TEST_F(Pipeline, ARetryAfterALaterSuccessfulInitialisationGoesStraightToLoading) {
  AdNetwork::SetScript(Script(AdAnswer::Mode::Silent, AdAnswer::Mode::Succeed));
  auto* ads = Make([](AdcoveAdsManager& a) { a.initCallbackTimeoutSeconds = 10; });
  // Three attempts of 10 s are over by 31 s.
  StepSeconds(31);
  ASSERT_EQ(ads->GetRewardedAdsPipelineState(), State::InitFailedExhausted);
  AdNetwork::SetScript({});
  ads->Initialize();  // the debug panel's "Init"
  Step(2);
  ASSERT_TRUE(ads->initSucceeded());
  // Clearing drops the time-out warnings of the first run, so the zero counts below speak for the
  // retry alone.
  log->Clear();
  ads->NotifyStageEndedRetryRewardedAdsPipeline();
  Step(2);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::RewardedReady);
  EXPECT_EQ(Count(LogLevel::Warning, "Init callback timeout"), 0);
  EXPECT_EQ(Count(LogLevel::Warning, "loadOnly requested"), 0);
}

TEST_F(Pipeline, ARetryRunsOnlyFromTheStatesThatGaveUp) {
  AdNetwork::SetScript(Script(AdAnswer::Mode::Succeed, AdAnswer::Mode::Fail));
  auto* ads = Make();
  Step(10);
  ASSERT_EQ(ads->GetRewardedAdsPipelineState(), State::LoadFailedExhausted);
  AdNetwork::SetScript({});
  // The count is taken before the retry. Initialisation had already succeeded, so a retry that
  // repeated it would raise this number.
  const int initCalls = AdNetwork::initCallCount();
  ads->NotifyStageEndedRetryRewardedAdsPipeline();
  EXPECT_TRUE(ads->pipelineRunning());
  ads->NotifyStageEndedRetryRewardedAdsPipeline();  // ignored while it runs
  Step(3);
  EXPECT_EQ(ads->GetRewardedAdsPipelineState(), State::RewardedReady);
  EXPECT_EQ(AdNetwork::initCallCount(), initCalls);  // load only
  // From RewardedReady there is nothing to retry, so this call must not start the pipeline.
  ads->NotifyStageEndedRetryRewardedAdsPipeline();
  EXPECT_FALSE(ads->pipelineRunning());
}

TEST_F(Pipeline, ASecondCopyRemovesItselfAndKeepsTheFirst) {
  auto* first = MakeInitialised();
  // The returned pointer is dropped on purpose, since this copy removes itself within the next
  // frames. The single initialisation call shows that it never reached the network.
  Make();
  Step(2);
  EXPECT_EQ(AdcoveAdsManager::Instance.get(), first);
  EXPECT_TRUE(first->initSucceeded());
  EXPECT_EQ(AdNetwork::initCallCount(), 1);
  EXPECT_EQ(platform::Object::FindAnyOfType<AdcoveAdsManager>(), first);
}

}  // namespace
}  // namespace adstest
