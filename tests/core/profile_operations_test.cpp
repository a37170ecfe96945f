// The profile operations: what each changes, which write it makes and which event it raises;
// the currency relay and channel; the rewarded-ad load statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

#include "core/character_data.h"
#include "core/currency_changed_event_relay.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "tests/core/profile_fixture.h"
#include "tests/support/headless_world.h"
#include "tests/support/test_seam.h"

namespace {

// The save a row of the table expects: none, one asked for through the queue with a delay, or one
// made at once. A row names exactly one, and the loop checks the counters of both kinds against
// it.
enum class Write { None, Queued, Immediate };
// The event a row expects. None is a real expectation too: the total over the counted events must
// then stay at 0.
enum class Ev { None, Gold, Gem, Key01, CharNew, SkillNew };

// Maps an expected event to its counter, so that a table row can name the event as plain data. The
// return after the switch covers a value that is none of the enumerators.
int Fired(const EventCounts& e, Ev ev) {
  switch (ev) {
    case Ev::Gold: return e.gold;
    case Ev::Gem: return e.gem;
    case Ev::Key01: return e.key01;
    case Ev::CharNew: return e.charNew;
    case Ev::SkillNew: return e.skillNew;
    case Ev::None: return 0;
  }
  return 0;
}

using Profile = ProfileFixture;
using S = SaveDataObject;

// Each row runs on a fresh new player, so the checks hold absolute values. For example, character
// 12001 starts at level 1 and SetCharUpgrade adds its argument, so 2 gives level 3, not 2. The
// stage starts at 1, so one SetStageNext gives 2.
TEST_F(Profile, EveryOperationMakesItsWriteAndRaisesItsEvent) {
  struct Case {
    const char* name;
    std::function<void()> op;
    Write write;
    Ev event;
    std::function<bool()> changed;  // the effect, checked afterwards
  };
  // Similar names differ in what they signal: SetCharCollected raises nothing and leaves the new
  // flag off, while AddCharCollected sets the flag and raises CharNew; the skill pair follows the
  // same pattern for its event. The three refused ad samples (negative, NaN, infinite) must leave
  // the count at 0 and ask for no write.
  const Case cases[] = {
      {"AddGold", [] { S::AddGold(40); }, Write::Queued, Ev::Gold, [] { return S::GetGoldAmount() == 40; }},
      {"AddGem", [] { S::AddGem(7); }, Write::Queued, Ev::Gem, [] { return S::GetGemAmount() == 7; }},
      {"AddKey01", [] { S::AddKey01(2); }, Write::Queued, Ev::Key01, [] { return S::GetKey01() == 2; }},
      {"GetGoldAmount", [] { (void)S::GetGoldAmount(); }, Write::None, Ev::None, [] { return true; }},
      {"SetStageNext", [] { S::SetStageNext(); }, Write::Immediate, Ev::None, [] { return S::GetStageNow() == 2; }},
      {"ChangeSelectedCharacter", [] { S::ChangeSelectedCharacter(12003); }, Write::Immediate, Ev::None,
       [] { return S::GetSelectedChar() == 12003; }},
      {"SetCharUpgrade", [] { S::SetCharUpgrade(12001, 2); }, Write::Queued, Ev::None,
       [] { return S::GetCharUpgrade(12001) == 3; }},
      {"SetCharCollected", [] { S::SetCharCollected(12002, 5); }, Write::Queued, Ev::None,
       [] { return S::GetCharCollected(12002) == 5 && !S::IsCharNew(12002); }},
      {"AddCharCollected", [] { S::AddCharCollected(12002, 3); }, Write::Queued, Ev::CharNew,
       [] { return S::GetCharCollected(12002) == 3 && S::IsCharNew(12002) && S::HasAnyCharNew(); }},
      {"ClearAllCharNew", [] { S::ClearAllCharNew(); }, Write::Queued, Ev::CharNew,
       [] { return !S::HasAnyCharNew(); }},
      {"SetSkillUpgrade", [] { S::SetSkillUpgrade(11004, 1); }, Write::Queued, Ev::None,
       [] { return S::GetSkillUpgrade(11004) == 1; }},
      {"SetSkillCollected", [] { S::SetSkillCollected(11004, 9); }, Write::Queued, Ev::None,
       [] { return S::GetSkillCollected(11004) == 9; }},
      {"AddSkillCollected", [] { S::AddSkillCollected(11004, 1); }, Write::Queued, Ev::SkillNew,
       [] { return S::GetSkillCollected(11004) == 1 && S::IsSkillNew(11004) && S::HasAnySkillNew(); }},
      {"ClearAllSkillNew", [] { S::ClearAllSkillNew(); }, Write::Queued, Ev::SkillNew,
       [] { return !S::HasAnySkillNew(); }},
      {"ChangeSelectedSkill", [] { S::ChangeSelectedSkill(11005); }, Write::Immediate, Ev::None,
       [] { return S::GetSelectedSkill(static_cast<int>(PropColor::Blu)) == 11005; }},
      {"SaveSortType", [] { S::SaveSortType(SortType::lvl); }, Write::Immediate, Ev::None,
       [] { return S::GetSortType() == SortType::lvl; }},
      {"SetFinishTutorial", [] { S::SetFinishTutorial(3); }, Write::None, Ev::None,
       [] { return S::IsFinishedTutorial(3) && !S::IsFinishedTutorial(4); }},
      {"RecordRewardedAdLoadDurationSeconds", [] { S::RecordRewardedAdLoadDurationSeconds(1.5f); }, Write::Queued,
       Ev::None, [] { return S::GetRewardedAdLoadSampleCount() == 1; }},
      {"RecordRewardedAdLoadDurationSeconds(-1)", [] { S::RecordRewardedAdLoadDurationSeconds(-1); }, Write::None,
       Ev::None, [] { return S::GetRewardedAdLoadSampleCount() == 0; }},
      {"RecordRewardedAdLoadDurationSeconds(NaN)",
       [] { S::RecordRewardedAdLoadDurationSeconds(std::numeric_limits<float>::quiet_NaN()); }, Write::None, Ev::None,
       [] { return S::GetRewardedAdLoadSampleCount() == 0; }},
      {"RecordRewardedAdLoadDurationSeconds(inf)",
       [] { S::RecordRewardedAdLoadDurationSeconds(std::numeric_limits<float>::infinity()); }, Write::None, Ev::None,
       [] { return S::GetRewardedAdLoadSampleCount() == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveDataObject::InitNewSaveDataObject();  // a new player for each case
    // Making the new player saves by itself, so the counters are cleared after it and before the
    // operation. In the other order those writes could be taken for the operation's.
    ResetCounts();
    c.op();
    // Both counters are checked on each row, with exact counts. An operation that uses the wrong
    // kind of write, makes both kinds or writes twice fails here.
    EXPECT_EQ(Queued(), c.write == Write::Queued ? 1 : 0);
    EXPECT_EQ(Immediate(), c.write == Write::Immediate ? 1 : 0);
    // The last delay says something about this operation only if it queued a write, so other rows
    // don't look at it.
    if (c.write == Write::Queued) {
      EXPECT_EQ(lastDelay_, SaveDataObject::DefaultQueuedSaveDelaySeconds);
    }
    // The total is compared first, then the named counter. One event in total and one of the
    // expected kind leave no room for a second event of another kind.
    EXPECT_EQ(events_.Total(), c.event == Ev::None ? 0 : 1);
    if (c.event != Ev::None) {
      EXPECT_EQ(Fired(events_, c.event), 1);
    }
    // The effect is checked last, so the getters it calls can't disturb the counts compared above.
    EXPECT_TRUE(c.changed());
  }
}

// Nothing clamps a balance at zero: 30 - 50 leaves -20. The running total takes the negative
// amount as well, 100 - 50 = 50, so it is not a sum of gains alone.
TEST_F(Profile, SpendingBelowZeroIsAllowedAndTheEventSeesTheNewBalanceBeforeTheWrite) {
  root().gold = 30;
  root().totalGold = 100;
  // Starts at a value no count can have, so the check below also fails if the handler never runs.
  int queuedWhenRaised = -1;
  SaveDataObject::GoldChanged.Add([&](std::int32_t) { queuedWhenRaised = Queued(); });
  SaveDataObject::AddGold(-50);
  EXPECT_EQ(root().gold, -20);
  EXPECT_EQ(root().totalGold, 50);
  EXPECT_EQ(events_.lastGold, -20);
  // Zero queued writes at the moment of the event fixes the order inside AddGold: change the
  // balance, raise, then queue the save. Changes a listener makes to the root are therefore in
  // place before the write is asked for.
  EXPECT_EQ(queuedWhenRaised, 0);
  EXPECT_EQ(Queued(), 1);
}

// The maximum plus 1 must come out as the minimum. Signed overflow is undefined in C++, so a plain
// int addition can't be relied on for this result, and the saturating helpers would give a
// different one.
TEST_F(Profile, BalancesWrapAtThirtyTwoBitsLikeTheRuntime) {
  root().gem = std::numeric_limits<std::int32_t>::max();
  SaveDataObject::AddGem(1);
  EXPECT_EQ(SaveDataObject::GetGemAmount(), std::numeric_limits<std::int32_t>::min());
}

// The new flag depends on the amount, but the event and the queued write do not: a gain of 0 still
// makes one of each.
TEST_F(Profile, CardGainOfZeroFlagsNothingButStillRaisesAndWrites) {
  SaveDataObject::AddCharCollected(12004, 0);
  EXPECT_FALSE(SaveDataObject::IsCharNew(12004));
  EXPECT_EQ(events_.charNew, 1);
  EXPECT_EQ(Queued(), 1);
}

TEST_F(Profile, NumbersTheSaveLacksReadAsZeroAndIncrementsStartFromZero) {
  constexpr std::int32_t kNewHero = 12099;  // added to the table after the save was made
  // Reading a number with no entry gives 0 or false instead of failing, so callers need not ask
  // first whether the entry exists.
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(kNewHero), 0);
  EXPECT_EQ(SaveDataObject::GetCharCollected(kNewHero), 0);
  EXPECT_FALSE(SaveDataObject::IsCharNew(kNewHero));
  SaveDataObject::SetCharUpgrade(kNewHero, 1);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(kNewHero), 1);
  SaveDataObject::AddSkillCollected(11099, 2);
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11099), 2);
  EXPECT_TRUE(SaveDataObject::IsSkillNew(11099));
  // The new player has slots for Red, Blu and Yel only, so asking for another colour reads as 0,
  // meaning no skill number.
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::RedBlu)), 0);
}

// The caller passes a skill number and no colour; the slot is found from the skill itself. The
// size check shows that the old entry is replaced and that no fourth one is added.
TEST_F(Profile, ChangingTheBlueSkillReplacesOnlyTheBlueSlot) {
  SaveDataObject::ChangeSelectedSkill(11014);  // a blue skill
  const auto& slots = SaveDataObject::GetSelectedSkills();
  EXPECT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots.Get(PropColor::Red), 11001);
  EXPECT_EQ(slots.Get(PropColor::Blu), 11014);
  EXPECT_EQ(slots.Get(PropColor::Yel), 11003);
}

TEST_F(Profile, TheTutorialFlagReachesTheFileWithTheNextWrite) {
  SaveDataObject::SetFinishTutorial(2);
  // Dropping the root forces the next read to come from the file. Without it the flag would still
  // be found in memory and the test would prove nothing.
  SaveDataObject::data.reset();
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_FALSE(SaveDataObject::IsFinishedTutorial(2));

  // The reload threw away the first flag, so it is set again. SaveSortType then writes at once,
  // and since a write carries the whole root, the flag goes to disk with the sort type.
  SaveDataObject::SetFinishTutorial(2);
  SaveDataObject::SaveSortType(SortType::hp);
  SaveDataObject::data.reset();
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_TRUE(SaveDataObject::IsFinishedTutorial(2));
}

TEST_F(Profile, LoadTimeStatisticsKeepCountSumMinimumAndMaximum) {
  // With no samples the average is 0, so the getter must not divide by the count before checking
  // it.
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadAverageSeconds(), 0.0f);
  // Of five samples, 2, 0.5 and 3 are taken and -1 and NaN are dropped: count 3, sum 5.5, minimum
  // 0.5, maximum 3. The three queued writes checked at the end match the three accepted samples.
  for (float s : {2.0f, 0.5f, 3.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    SaveDataObject::RecordRewardedAdLoadDurationSeconds(s);
  const RewardedAdLoadStats& stats = *root().rewardedAdLoadStats;
  EXPECT_EQ(stats.sampleCount, 3);
  EXPECT_DOUBLE_EQ(stats.sumSeconds, 5.5);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadMinSeconds(), 0.5f);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadMaxSeconds(), 3.0f);
  // The expected value divides in double and narrows to float once, and it is compared exactly.
  // Dividing in float could differ in the last bit.
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadAverageSeconds(), static_cast<float>(5.5 / 3));
  EXPECT_EQ(Queued(), 3);
}

// The statistics are optional in the root. Reads without them give 0, and the first sample must
// set both minimum and maximum to itself: if the minimum started at 0, a sample of 0.25 could
// never replace it.
TEST_F(Profile, AnOlderSaveWithoutStatisticsMakesThemOnTheFirstSample) {
  root().rewardedAdLoadStats.reset();
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadSampleCount(), 0);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadMaxSeconds(), 0.0f);
  SaveDataObject::RecordRewardedAdLoadDurationSeconds(0.25f);
  ASSERT_TRUE(root().rewardedAdLoadStats);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadMinSeconds(), 0.25f);
  EXPECT_EQ(SaveDataObject::GetRewardedAdLoadMaxSeconds(), 0.25f);
}

// Before a load or a new player the root is null. Changes must then return early, without raising
// an event or asking for a write, and GetSelectedSkills still has to hand out an empty map.
TEST_F(Profile, WithoutARootReadsAreZeroAndChangesDoNothing) {
  SaveDataObject::data.reset();
  SaveDataObject::AddGold(5);
  SaveDataObject::AddCharCollected(12001, 1);
  SaveDataObject::SetStageNext();
  SaveDataObject::RecordRewardedAdLoadDurationSeconds(1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 0);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 0);
  EXPECT_TRUE(SaveDataObject::GetSelectedSkills().empty());
  EXPECT_EQ(events_.Total(), 0);
  EXPECT_EQ(Queued() + Immediate(), 0);
}

TEST_F(Profile, TheHeroTableReadsTheSavedLevel) {
  SaveDataObject::SetCharUpgrade(12001, 14);  // level 15: gold cost doubled past level 10
  EXPECT_EQ(CharacterData::GetGoldCost(12001), CharacterData::GetGoldCost(12001, 15));
  // Guards the comparison above: if the cost at level 0 were the same, a table that ignored the
  // saved level could pass.
  EXPECT_NE(CharacterData::GetGoldCost(12001), CharacterData::GetGoldCost(12001, 0));
}

// ---- The relay and the channel.

class CurrencyRelay : public testsupport::HeadlessWorld {
 protected:
  // Uses a bare root in place of a full new player, so the balances start at 0, and replaces the
  // queued save with a handler that does nothing, so changing a balance here touches no file.
  void SetUp() override {
    HeadlessWorld::SetUp();
    SaveDataObject::data = std::make_unique<SaveDataObject>();
    TestSeam::SetQueuedSaveHandler([](float) {});
    channel->OnRaised.Add([this](CurrencyType type, std::int32_t value) {
      ++raised;
      lastType = type;
      lastValue = value;
    });
  }

  // Made with the fixture object, so it already exists when SetUp subscribes to it. It is shared
  // because a relay under test holds it as well.
  std::shared_ptr<CurrencyChangedEventChannelSO> channel = std::make_shared<CurrencyChangedEventChannelSO>();
  int raised = 0;
  CurrencyType lastType = CurrencyType::Gold;
  std::int32_t lastValue = 0;
};

// One relay turns three separate events into one channel call tagged with the currency. Each
// balance starts at 0, so after a single change the amount added and the new balance are the same
// number, such as 12 for gold.
TEST_F(CurrencyRelay, ForwardsEachCurrencyWhileEnabled) {
  auto* relay = platform::Object::Create("Relay")->AddComponent<CurrencyChangedEventRelay>();
  relay->currencyChangedChannel = channel;
  struct Case {
    std::function<void()> change;
    CurrencyType type;
    std::int32_t value;
  };
  const Case cases[] = {{[] { SaveDataObject::AddGold(12); }, CurrencyType::Gold, 12},
                        {[] { SaveDataObject::AddGem(3); }, CurrencyType::Gem, 3},
                        {[] { SaveDataObject::AddKey01(-1); }, CurrencyType::Key01, -1}};
  for (const Case& c : cases) {
    const int before = raised;
    c.change();
    EXPECT_EQ(raised, before + 1);
    EXPECT_EQ(lastType, c.type);
    EXPECT_EQ(lastValue, c.value);
  }
  // Disabling must really unsubscribe, not just ignore the event, hence the HasSubscribers check.
  // After enabling again one change raises the count from 3 to 4; a double subscription would give
  // 5.
  relay->SetEnabled(false);
  SaveDataObject::AddGold(1);
  EXPECT_EQ(raised, 3);
  EXPECT_FALSE(SaveDataObject::GoldChanged.HasSubscribers());
  relay->SetEnabled(true);
  SaveDataObject::AddGold(1);
  EXPECT_EQ(raised, 4);
}

// A relay without a channel must not get in the way of the change: the gold still arrives, and the
// fixture's channel, which nothing connects to this relay, stays silent.
TEST_F(CurrencyRelay, AnUnsetChannelDropsTheChange) {
  platform::Object::Create("Relay")->AddComponent<CurrencyChangedEventRelay>();
  SaveDataObject::AddGold(5);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 5);
}

TEST_F(CurrencyRelay, ASceneRelayAndTheShopShareTheChannelAsset) {
  testsupport::TempFolder root;
  std::filesystem::create_directories(root.path() / "Channels");
  std::filesystem::create_directories(root.path() / "Scenes");
  std::ofstream(root.path() / "Channels/CurrencyChanged.json")
      << R"({"kind": "data", "type": "CurrencyChangedEventChannelSO", "fields": {}})";
  std::ofstream(root.path() / "Scenes/Shop.json") << R"({"kind": "scene", "objects": [{"name": "Relay",
      "components": [{"type": "CurrencyChangedEventRelay",
                      "fields": {"currencyChangedChannel": "Channels/CurrencyChanged"}}]}]})";
  // The root is switched first, then the loaded assets are dropped, and only then are the scenes
  // registered, so that Shop is found under the temporary folder.
  platform::Resources::SetRoot(root.path());
  platform::Resources::UnloadAll();
  platform::RegisterSceneFiles();
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Shop"));

  // The shop's side: the same asset by path.
  auto shared = platform::Resources::Load<CurrencyChangedEventChannelSO>("Channels/CurrencyChanged");
  ASSERT_TRUE(shared);
  std::int32_t seen = 0;
  // The relay in the scene got its channel through the path in its fields, this side through Load.
  // The gems arrive only if both hold the same object; a second copy would leave seen at 0.
  shared->OnRaised.Add([&](CurrencyType type, std::int32_t value) {
    EXPECT_EQ(type, CurrencyType::Gem);
    seen = value;
  });
  SaveDataObject::AddGem(25);
  EXPECT_EQ(seen, 25);

  // The asset root and the loaded assets outlive this test, so both are put back for the tests
  // that follow in the same process.
  platform::Resources::UnloadAll();
  platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
}

}  // namespace
