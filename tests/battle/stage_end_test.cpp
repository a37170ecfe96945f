// The stage end: the reward of a win and a loss, the reward screen, the doubling after a
// rewarded ad from the local ad network, the slow motions and the warning cues.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/adcove_ads_manager.h"
#include "core/save_data_object.h"
#include "core/stage_reward_data.h"
#include "platform/anim/animation_loaders.h"
#include "platform/assets/resources.h"
#include "platform/core/time.h"
#include "platform/services/ad_network.h"
#include "platform/system/system_info.h"
#include "platform/ui/text.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::AdNetwork;
using platform::Object;
using platform::Time;

namespace {

// One band from stage 1 (gold 10 + stage, 3 keys, boss bonus 1, 2, 4 keys) and a band that
// starts at stage 1000, so that a table whose first band starts late can be built from it.
constexpr const char* kRewardTable =
    "Number,Stage,KEYMIN,KEYMAX,GoldDivNum,Boss1,Boss2,Boss3\n"
    "1,1,3,3,1,1,2,4\n";
// The only band starts at stage 5, so a lookup for stage 3 finds no band before it.
constexpr const char* kLateRewardTable =
    "Number,Stage,KEYMIN,KEYMAX,GoldDivNum,Boss1,Boss2,Boss3\n"
    "1,5,3,3,1,1,2,4\n";
// The single state has no transitions, so nothing consumes a trigger that fires: it stays listed
// in the animator's inspection until a test resets it.
constexpr const char* kWarningController = R"({
  "triggers": ["noGem", "noGold", "noKey01", "failedPurchase"],
  "states": [{"name": "Rest", "clip": "Idle"}]
})";

// Adds to the fight world the parts a stage end writes to: the reward texts, the double-reward
// button and the two animators that show warnings. Stages are ended by real blows or by a direct
// win call, and the tests then compare balances, texts and the time scale.
class StageEnd : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    // The table is read from the resource root, so the root has to be set first. Loading it for
    // every test also undoes a table that an earlier test put in its place.
    ASSERT_TRUE(StageRewardData::InitStaticData().ok());
    Object* reward = Object::Create("Reward", panel->object());
    goldText = Object::Create("GoldCnt", reward)->AddComponent<platform::Text>();
    keyText = Object::Create("KeyCnt", reward)->AddComponent<platform::Text>();
    button = Object::Create("DoubleReward");
    stage->doubleRewardButton = button;
    warnings = AnimatedPanel("Warnings");
    resources = AnimatedPanel("TopMenuBar");
    stage->warningAnim = warnings;
    stage->resourceAnim = resources;
    // Whatever lessons the tutorial holds are done: nothing here waits for one.
    for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
    // Both events append to one list, which lets a test check the order of the payments as well as
    // their amounts.
    SaveDataObject::GoldChanged.Add([this](std::int32_t v) { currency.push_back("gold=" + std::to_string(v)); });
    SaveDataObject::Key01Changed.Add([this](std::int32_t v) { currency.push_back("key=" + std::to_string(v)); });
  }

  platform::Animator* AnimatedPanel(const std::string& name) {
    auto* a = Object::Create(name)->AddComponent<platform::Animator>();
    // The clip loader ignores the name it is asked for and returns a one-second loop, so the
    // controller needs no clip asset.
    auto parsed = platform::ParseAnimatorController(kWarningController, [](const std::string&) {
      return platform::ParseAnimationClip(R"({"length": 1, "loop": true})").value;
    });
    a->SetController(parsed.value);
    return a;
  }

  // The ad service on the local network, initialised and with its first load done.
  AdcoveAdsManager* MakeAds() {
    platform::SystemInfoValues v;
    v.engineVersion = "1.0.0";
    v.platformName = "LinuxPlayer";
    platform::SystemInfo::Override(v);
    auto* holder = Object::Create("Ads");
    // The holder stays inactive while the component is added and filled in, so the service starts
    // with its key, its ad unit and a zero delay already in place.
    holder->SetActive(false);
    auto* ads = holder->AddComponent<AdcoveAdsManager>();
    ads->androidAppKey = "test-app-key";
    ads->rewardedAdUnitId = "rw-unit";
    ads->initializeDelaySeconds = 0;
    holder->SetActive(true);
    Step(4);
    return ads;
  }

  // Changes only the saved stage number. A stage that is already set up keeps its own state until
  // the next reset, which is why some tests follow this with PressNext.
  static void SetStage(std::int32_t stage) { SaveDataObject::data->stageNow = stage; }

  // The root points at the temporary folder only while the table loads. It goes back to the assets
  // before the folder is deleted, so later loads find the shipped files.
  void UseRewardTable(const char* csv) {
    auto dir = testsupport::MakeTempDir("lb_reward");
    std::filesystem::create_directories(dir / "Datas");
    // The unnamed stream closes at the end of this statement, so the whole table is on disk before
    // it is read.
    std::ofstream(dir / "Datas" / "StageRewardData.csv") << csv;
    platform::Resources::SetRoot(dir);
    ASSERT_TRUE(StageRewardData::InitStaticData().ok());
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    std::filesystem::remove_all(dir);
  }

  // The stage ended by a blow, as the clips deal it: the hero's on the last enemy, or the
  // enemy's on the hero.
  void EndByBlow(bool win) {
    if (win) {
      MakeLastEnemy();
      // One hit point left against 100 damage makes this single hit the last one.
      foe->hpNow = 1;
      hero->HitEnemy(foe->MidlePos(), 100, "DS");
    } else {
      hero->hpNow = 1;
      foe->HitEnemy(hero->MidlePos(), 100, "DS");
    }
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(StageController::IsGameOver());
  }

  void PressNext() {
    stage->GetToNextStage();
    // The press only begins the change of stage. The wait outlasts the delay before the stage is
    // set up and back in its before-game state.
    StepSeconds(0.85);
  }

  static bool Triggered(platform::Animator* a, const std::string& trigger) {
    for (const auto& t : a->Inspect().triggers)
      if (t == trigger) return true;
    return false;
  }

  platform::Text* goldText = nullptr;
  platform::Text* keyText = nullptr;
  Object* button = nullptr;
  platform::Animator* warnings = nullptr;
  platform::Animator* resources = nullptr;
  std::vector<std::string> currency;  // balance events in order
};

TEST_F(StageEnd, AWinPaysTheTableRewardKeysFirstForTheStageJustPlayed) {
  SetStage(7);
  PressNext();  // set up stage 7
  StartStage();
  // Balances are kept between the set-up and the blow, so the differences below hold the reward
  // alone.
  const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), keys0 = SaveDataObject::GetKey01();
  EndByBlow(true);

  // The table's rule gives 10 + 7 = 17 gold for stage 7. The keys come from a range, so only their
  // bounds of 1 and 2 can be checked.
  EXPECT_EQ(StageRewardData::GetStageRewardGold(7), 17);
  EXPECT_EQ(stage->rewardGold, 17) << "stage 7, read before the win moved it on; no boss";
  EXPECT_GE(stage->rewardKey, 1);
  EXPECT_LE(stage->rewardKey, 2);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, 17);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys0, stage->rewardKey);
  // Exactly one event per currency: a reward paid in two parts would show here even if the sums
  // were right.
  ASSERT_EQ(currency.size(), 2u);
  EXPECT_EQ(currency[0].rfind("key=", 0), 0u) << "keys before gold";
  EXPECT_EQ(SaveDataObject::GetStageNow(), 8);
  EXPECT_EQ(goldText->text(), "17");
  EXPECT_EQ(keyText->text(), "X" + std::to_string(stage->rewardKey));
  EXPECT_TRUE(PanelTriggered("clear"));

  // A second win call on the ended stage pays nothing and moves nothing.
  StageController::SetGameWin();
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, 17);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 8);
  EXPECT_EQ(CountSent("stage_clear"), 1);
}

TEST_F(StageEnd, TheBossBonusAddsItsPercentInSinglePrecisionAndItsKeys) {
  UseRewardTable(kRewardTable);
  struct Case {
    std::int32_t stage, mask, strong;
    std::int32_t gold, keys;
  };
  // Each bit of the mask adds its own percentage, 10, 20, 30 and 50 from the lowest up, and the
  // strongest boss alone sets the extra keys. Stage 190 with mask 3 pays 200 + 30 % = 260 gold,
  // and strength 2 adds 2 keys to the 3 of the band.
  const Case cases[] = {
      {190, 0, 0, 200, 3},   // no boss
      {190, 1, 1, 220, 4},   // 10 %
      {190, 3, 2, 260, 5},   // 30 %
      {113, 3, 2, 159, 5},   // 123 + floor(36.9)
      {190, 6, 3, 300, 7},   // 50 %
      {190, 15, 3, 420, 7},  // every bit: 110 %
  };
  for (const Case& c : cases) {
    // The win before this one ended the stage and moved the saved stage on, so every case returns
    // to player input and writes its stage, mask and strength again.
    Settle(GameState::PlayerInput);
    SetStage(c.stage);
    enemySide->BossGradeMaskThisStage = c.mask;
    enemySide->MaxStrongNumThisStage = c.strong;
    const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), keys0 = SaveDataObject::GetKey01();
    StageController::SetGameWin();
    EXPECT_EQ(stage->rewardGold, c.gold) << c.stage << " mask " << c.mask;
    EXPECT_EQ(stage->rewardKey, c.keys) << c.stage << " mask " << c.mask;
    EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, c.gold);
    EXPECT_EQ(SaveDataObject::GetKey01() - keys0, c.keys);
  }
}

TEST_F(StageEnd, AStageBeforeTheFirstBandPaysNoKeysRatherThanTakingOne) {
  UseRewardTable(kLateRewardTable);
  SetStage(3);
  StartStage();
  const std::int32_t keys0 = SaveDataObject::GetKey01();
  // The lookup answers -1 when no band covers the stage. Added as it stands, it would take a key
  // from the player, so the stage end has to turn it into 0.
  ASSERT_EQ(StageRewardData::GetStageRewardKey(3), -1);
  EndByBlow(true);
  EXPECT_EQ(stage->rewardKey, 0);
  EXPECT_EQ(SaveDataObject::GetKey01(), keys0);
  EXPECT_EQ(keyText->text(), "X0");
  EXPECT_GE(stage->rewardGold, 0);
}

TEST_F(StageEnd, ALossPaysTenGoldAndOffersNoDoubling) {
  // With an ad ready, the hidden button below can only come from the loss and not from a missing
  // ad.
  MakeAds();
  SetStage(7);
  PressNext();
  StartStage();
  const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), keys0 = SaveDataObject::GetKey01();
  // Drops the records of the set-up, so the counts below belong to this loss.
  sent.clear();
  EndByBlow(false);
  EXPECT_EQ(stage->rewardGold, 10);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, 10);
  EXPECT_EQ(SaveDataObject::GetKey01(), keys0);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 7);
  EXPECT_EQ(goldText->text(), "10");
  EXPECT_TRUE(PanelTriggered("fail"));
  EXPECT_FALSE(button->activeSelf());
  StepSeconds(2);
  EXPECT_FALSE(button->activeSelf()) << "no poll after a loss";
  // Calls the handler directly, as if a press had slipped through with the button hidden; it must
  // open no ad screen and pay nothing.
  stage->OnDoubleRewardButtonPushed();
  StepSeconds(2);
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::None);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, 10);
  auto fails = SentNamed("stage_fail");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(IntParam(fails[0], "stage_id"), 7);
  EXPECT_EQ(CountSent("+stages_failed"), 1);
  EXPECT_EQ(SaveDataObject::GetDailyQuestCount(14002), 0) << "a loss counts no cleared stage";
}

TEST_F(StageEnd, TheDoubledRewardAddsExactlyTheRewardOnceMore) {
  AdcoveAdsManager* ads = MakeAds();
  StartStage();
  EndByBlow(true);
  ASSERT_TRUE(button->activeSelf()) << "the ad is ready: the button shows";
  const std::int32_t gold1 = SaveDataObject::GetGoldAmount(), keys1 = SaveDataObject::GetKey01();
  // The doubling pays the reward one more time while the texts show the total: a reward of 17 adds
  // 17 to the balance and reads "34".
  const std::int32_t g = stage->rewardGold, k = stage->rewardKey;

  stage->OnDoubleRewardButtonPushed();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  StepSeconds(1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold1) << "nothing before the player returns";
  AdNetwork::CloseScreen();
  StepSeconds(0.1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold1, g);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys1, k);
  EXPECT_EQ(goldText->text(), std::to_string(2 * g));
  EXPECT_EQ(keyText->text(), "X" + std::to_string(2 * k));
  EXPECT_FALSE(button->activeSelf());

  // A second earned callback, or a second press, adds nothing.
  stage->ApplyDoubledStageReward();
  stage->OnDoubleRewardButtonPushed();
  StepSeconds(1);
  // Had the second press opened an ad, closing its screen would earn the reward, so this gives a
  // wrong payment its chance to appear.
  AdNetwork::CloseScreen();
  StepSeconds(1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold1, g);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys1, k);
  EXPECT_FALSE(ads->rewardFlowActive());
}

TEST_F(StageEnd, ALateAdCallbackPaysNothingOnceItsScreenClosed) {
  MakeAds();
  StartStage();
  EndByBlow(true);
  stage->OnDoubleRewardButtonPushed();  // the player leaves for the ad...
  PressNext();                          // ...and a second finger presses next meanwhile
  StartStage();
  EndByBlow(true);  // the next stage is won and its reward screen shown
  // Taken after the second win has paid, so any later change can come only from an ad callback.
  const std::int32_t gold2 = SaveDataObject::GetGoldAmount();
  ASSERT_TRUE(button->activeSelf());

  AdNetwork::CloseScreen();  // the old request comes back now
  StepSeconds(0.5);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold2) << "the old reward is not paid on the new screen";
  EXPECT_FALSE(stage->_rewardDoubled) << "the new stage end can still be doubled";
  EXPECT_TRUE(button->activeSelf());

  // The new screen's own request pays its own reward.
  stage->OnDoubleRewardButtonPushed();
  StepSeconds(0.5);
  AdNetwork::CloseScreen();
  StepSeconds(0.5);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold2, stage->rewardGold);
}

TEST_F(StageEnd, ANotEarnedRewardShowsTheButtonAgainOnlyOnItsOwnScreen) {
  platform::AdNetworkScript script;
  script.testSuiteOpens = false;  // the player never leaves: the request times out
  AdNetwork::SetScript(script);
  MakeAds();
  StartStage();
  EndByBlow(true);
  stage->OnDoubleRewardButtonPushed();
  EXPECT_FALSE(button->activeSelf());
  // Outlasts the time limit of a request whose ad screen never opened, after which the refusal
  // arrives.
  StepSeconds(121);
  EXPECT_TRUE(button->activeSelf()) << "refused: the player may try again";

  stage->OnDoubleRewardButtonPushed();
  // Leaves the reward screen while the second request is still open, so its refusal arrives when
  // another stage is already set up.
  PressNext();
  EXPECT_FALSE(button->activeSelf());
  StepSeconds(121);
  EXPECT_FALSE(button->activeSelf()) << "the refusal came after the screen closed";
  EXPECT_TRUE(StageController::IsBeforeGame());
}

TEST_F(StageEnd, ThePollShowsTheButtonWhenAnAdServiceAppearsWithinThirtyFiveSeconds) {
  struct Case {
    double serviceAfter;
    bool shown;
  };
  for (Case c : {Case{34.5, true}, Case{36, false}}) {
    Settle(GameState::PlayerInput);
    // Forgets the service of the previous case, so the win finds none and has to start polling.
    AdcoveAdsManager::ResetStatics();
    EndByBlow(true);
    EXPECT_FALSE(button->activeSelf());
    StepSeconds(c.serviceAfter);
    Object* holder = MakeAds()->object();
    // Gives a poll that is still running time to notice the new service.
    StepSeconds(0.5);
    EXPECT_EQ(button->activeSelf(), c.shown) << c.serviceAfter;
    // The following case must begin without a service; the frame after this lets the destruction
    // take effect.
    Object::Destroy(holder);
    Step();
  }
}

// Sample times count from the start of the slow motion, so the loop steps only the difference:
// 0.78 and then 1.2 means a further 0.42 s. The delayed case begins within its first 0.35 s and
// still lasts its full second, ending between 1.25 and 1.4 s.
TEST_F(StageEnd, SlowMotionsRunTheirScalesForTheirRealTimeAndEndAtOne) {
  struct Sample {
    double at;  // real seconds after the start
    float scale;
  };
  struct Case {
    const char* what;
    void (*start)(StageController&);
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases = {
      {"final", [](StageController&) { StageController::SlowTimeFin(); },
       {{0.0, 0.03f}, {0.78, 0.03f}, {1.2, 1.0f}}},
      {"for 2 s", [](StageController& s) { s.SlowTime(2); }, {{0.0, 0.04f}, {1.95, 0.04f}, {2.05, 1.0f}}},
      {"delayed 1 s", [](StageController& s) { s.DelayedSlowTime(1); },
       {{0.0, 1.0f}, {0.35, 0.3f}, {1.25, 0.3f}, {1.4, 1.0f}}},
  };
  for (const Case& c : cases) {
    Settle(GameState::PlayerInput);
    c.start(*stage);
    double now = 0;
    for (const Sample& s : c.samples) {
      StepSeconds(s.at - now);
      now = s.at;
      EXPECT_NEAR(Time::timeScale(), s.scale, 1e-6) << c.what << " at " << s.at;
    }
  }
  // The final ramp climbs in real time from 0.03 to exactly 1, about 1.12 s after the blow.
  Settle(GameState::PlayerInput);
  StageController::SlowTimeFin();
  int frames = 0;
  // The frame limit ends the loop if the scale never climbs.
  while (Time::timeScale() < 1 && frames < 600) {
    Step(1, step);
    ++frames;
  }
  // The scale holds for 0.8 s and then climbs by 3 per real second: 0.97 / 3 is about 0.32 s, or
  // 1.12 s in all. At 60 frames a second one frame adds 0.05, so the crossing frame can pass 1
  // slightly, and the frame after it sets exactly 1.
  EXPECT_NEAR(frames * step, 0.8 + 0.97 / 3, 0.05);
  EXPECT_LT(Time::timeScale(), 1.06f) << "at most one frame's climb above 1";
  Step(1, step);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StageEnd, ANextOrRetryPressLeavesNoSlowMotionBehind) {
  struct Case {
    const char* what;
    bool win;
    void (*slow)(StageController&);
  };
  const Case cases[] = {
      {"win pressed inside the final slow motion", true, [](StageController&) {}},
      {"loss under a long clip slow motion", false, [](StageController& s) { s.SlowTime(30); }},
      {"win under a delayed slow motion", true, [](StageController& s) { s.DelayedSlowTime(30); }},
  };
  for (const Case& c : cases) {
    Settle(GameState::PlayerInput);
    c.slow(*stage);
    // Long enough for the delayed slow motion to have begun before the blow lands.
    StepSeconds(0.4);
    EndByBlow(c.win);
    StepSeconds(0.3);
    // The case proves something only if the time is still slowed when the button is pressed.
    ASSERT_LT(Time::timeScale(), 1.0f) << c.what;
    if (c.win) stage->GetToNextStage();
    else stage->ResetStage();
    // Read with no frame in between: the press itself must restore the scale.
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
    StepSeconds(0.85);
    EXPECT_TRUE(StageController::IsBeforeGame()) << c.what << ": the reset was not held back";
    // Longer than the 30 s slow motions started above, so one that survived the press would still
    // show itself, either while running or at its end.
    StepSeconds(40);
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.what << ": nothing of the old stage slows the new one";
  }
}

TEST_F(StageEnd, TheReturnToTitleDuringASlowMotionKeepsThePauseAndResumesAtFullSpeed) {
  StartStage();
  stage->SlowTime(30);
  stage->GetToTitle();  // opens the pause: the reset waits for the resume
  EXPECT_EQ(Time::timeScale(), 0);
  // The slow motion is still within its 30 s here and must not write its own scale over the
  // pause's 0.
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsPaused());
  // The same call that opens a pause closes it when one is open, and the reset held back by the
  // pause can then run.
  StageController::PauseButtonPushed();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  StepSeconds(0.85);
  EXPECT_TRUE(StageController::IsBeforeGame());
  // Passes the end of the 30 s slow motion, so a leftover timer would have acted by now.
  StepSeconds(31);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StageEnd, WarningCuesFireTheirTriggers) {
  struct Case {
    void (*show)();
    const char* trigger;
    bool onResourceBar;
    bool logged;
  };
  // Missing gems or gold also cue the resource bar, while the key warning is the only one that
  // writes to the log.
  const Case cases[] = {
      {&StageController::ShowNotEnoughGem, "noGem", true, false},
      {&StageController::ShowNotEnoughGold, "noGold", true, false},
      {&StageController::ShowNotEnoughKey01, "noKey01", false, true},
      {&StageController::ShowFailedPurchase, "failedPurchase", false, false},
  };
  for (const Case& c : cases) {
    // Triggers stay set on these animators, so those of the previous case are cleared first;
    // otherwise the count of one below would include them.
    for (auto* a : {warnings, resources})
      for (const char* t : {"noGem", "noGold", "noKey01", "failedPurchase"}) a->ResetTrigger(t);
    log->Clear();
    const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), gem0 = SaveDataObject::GetGemAmount();
    c.show();
    EXPECT_TRUE(Triggered(warnings, c.trigger)) << c.trigger;
    EXPECT_EQ(Triggered(resources, c.trigger), c.onResourceBar) << c.trigger;
    EXPECT_EQ(warnings->Inspect().triggers.size(), 1u) << c.trigger;
    EXPECT_EQ(log->Contains("ShowNotEnoughKey01"), c.logged) << c.trigger;
    // A warning only signals; it must leave both balances as they were.
    EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold0);
    EXPECT_EQ(SaveDataObject::GetGemAmount(), gem0);
  }
}

}  // namespace
