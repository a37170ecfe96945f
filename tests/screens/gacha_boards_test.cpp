// The reveal boards in the shipped battle scene: the batch's cards saved at the call, the chest,
// the cards and the reset button on their timeline in game time, the pool's copies coming back,
// batches appended while a board is open, the daily gacha quest, and the draws' grade shares.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "core/table_random.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "screens/char_ui_manager.h"
#include "screens/gacha_char_ui_manager.h"
#include "screens/gacha_skill_ui_manager.h"
#include "screens/skill_ui_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/ui_driver.h"

using platform::Object;

namespace {

constexpr const char* kCharBoard = "Canvas/Menu/Overlays/GachaCharUI";
constexpr const char* kSkillBoard = "Canvas/Menu/Overlays/GachaSkillUI";
constexpr std::int32_t kGachaQuest = 14004;
// Tolerance of the timeline checks: a change is noticed at the end of the frame it falls in, so it
// can be seen up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

// The roll that makes a weighted draw come up with `num`: probed through the draw itself.
template <class Draw>
std::int32_t RollFor(std::int32_t num, Draw draw) {
  // Pins the random source to r, draws once and keeps the first r that yields `num`. The last
  // probe stays installed afterwards, so a caller has to set its own source before real draws, as
  // ScriptRolls does.
  for (std::int32_t r = 1; r < 100000; ++r) {
    TableRandom::SetIntRange([r](std::int32_t, std::int32_t) { return r; });
    if (draw() == num) return r;
  }
  // Marks the test as failed but does not stop it; the returned 1 merely lets the caller go on.
  ADD_FAILURE() << "no roll draws " << num;
  return 1;
}

// Fixture for both boards. A test scripts the rolls, starts a batch, steps game time, and then
// reads the cards, the save data and the pool's counters. The scripted source stays in force until
// another call replaces it.
class GachaBoards : public stagetest::StageScene {
 protected:
  // The base has to be set up before Load, and the boards can be looked up only once their scene
  // is loaded.
  void SetUp() override {
    StageScene::SetUp();
    Load(20);  // every tab open
    charBoard = Object::FindInScenes<GachaCharUIManager>(kCharBoard);
    skillBoard = Object::FindInScenes<GachaSkillUIManager>(kSkillBoard);
    ASSERT_TRUE(charBoard && skillBoard);
  }

  // The next draws come up with these numbers, in order (by "GetChance").
  void ScriptHeroes(const std::vector<std::int32_t>& heroes) {
    // All the rolls are found before ScriptRolls runs, because each probe in RollFor overwrites
    // the random source.
    std::deque<std::int32_t> rolls;
    for (std::int32_t h : heroes) rolls.push_back(RollFor(h, CharacterData::GetSingleGacha));
    ScriptRolls(std::move(rolls));
  }
  // Works like ScriptHeroes, but probes the skill draw, whose rolls need not match the hero
  // table's.
  void ScriptSkills(const std::vector<std::int32_t>& skills) {
    std::deque<std::int32_t> rolls;
    for (std::int32_t s : skills) rolls.push_back(RollFor(s, SkillData::GetSingleGacha));
    ScriptRolls(std::move(rolls));
  }
  // The queue lives inside the installed function and gives up one roll per call, in order. Once
  // it is empty each further call gets `min`, so a batch longer than its script repeats the lowest
  // roll.
  static void ScriptRolls(std::deque<std::int32_t> rolls) {
    TableRandom::SetIntRange([rolls = std::move(rolls)](std::int32_t min, std::int32_t) mutable {
      if (rolls.empty()) return min;
      std::int32_t r = rolls.front();
      rolls.pop_front();
      return r;
    });
  }

  // Inactive children are skipped, so the result is what the board has dealt out, in child order.
  // A board that cannot be found gives an empty list.
  static std::vector<Object*> Cards(const char* board) {
    std::vector<Object*> out;
    Object* contents = Object::FindInScenes(std::string(board) + "/Board/Viewport/Contents");
    if (!contents) return out;
    for (const auto& c : contents->children())
      if (c->activeSelf()) out.push_back(c.get());
    return out;
  }
  // One label per active card in board order, such as "x5" for a hero drawn five times.
  static std::vector<std::string> Counts(const char* board) {
    std::vector<std::string> out;
    for (Object* c : Cards(board)) out.push_back(c->Find<platform::Text>("TextCount")->text());
    return out;
  }
  // What the player sees of a hero card: its picture popped in.
  static bool CardShown(Object* card) {
    // A card is active from the moment it is dealt, with its picture shrunk to almost nothing; the
    // scale above 0.01 is what tells a revealed card from a waiting one.
    return card->activeInHierarchy() && card->Find("ImageCard")->transform().localScale().x > 0.01f;
  }
  static bool Shown(const std::string& path) {
    Object* o = Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  // Sums over every hero in the table, so the difference across a batch equals its number of
  // successful draws, whichever heroes came up.
  static std::int32_t AllHeroCards() {
    std::int32_t cards = 0;
    for (std::int32_t num : CharacterData::GetAllNum()) cards += SaveDataObject::GetCharCollected(num);
    return cards;
  }
  static std::int32_t QuestCount() { return SaveDataObject::GetDailyQuest()->questCount->Get(kGachaQuest); }
  // Gives the pool's counters for one template as text. "created" growing between rounds would
  // mean that returned copies are not being used again.
  static std::string PoolOf(const char* templatePath) {
    return ObjectPoolController::GetStatsSummary(platform::Resources::Load<platform::Template>(templatePath));
  }

  GachaCharUIManager* charBoard = nullptr;
  GachaSkillUIManager* skillBoard = nullptr;
};

// The first moment (game time from `start`) each watched thing held, stepping frame by frame.
struct Timeline {
  std::map<std::string, double> first;
  // Later sightings do not move the recorded time, so the chest keeps its first moment even though
  // it is put away again.
  void Watch(const std::string& name, bool now, double at) {
    if (now && !first.count(name)) first[name] = at;
  }
  // An empty result means the thing was never seen, which differs from being seen at time 0.
  std::optional<double> At(const std::string& name) const {
    auto it = first.find(name);
    if (it == first.end()) return std::nullopt;
    return it->second;
  }
};

TEST_F(GachaBoards, AHeroBatchSavesAtOnceAndRevealsOnTheTimeline) {
  // Ten draws: B five times, A four times, C once; B came up first, then A, then C.
  const std::int32_t a = 12001, b = 12005, c = 12010;
  ScriptHeroes({b, a, a, c, b, b, a, b, a, b});
  // Taken before the call, since all the expected times count from the press.
  const double start = platform::Time::timeAsDouble();
  charBoard->CharGachaButtonPush01(10);

  // Saved at the call, before the chest has opened.
  EXPECT_EQ(SaveDataObject::GetCharCollected(a), 4);
  EXPECT_EQ(SaveDataObject::GetCharCollected(b), 5);
  EXPECT_EQ(SaveDataObject::GetCharCollected(c), 1);
  EXPECT_TRUE(SaveDataObject::IsCharNew(c));
  EXPECT_TRUE(Shown(kCharBoard));
  EXPECT_FALSE(Shown(std::string(kCharBoard) + "/Board"));

  // The character screen, set up by the board's first opening, shows the new cards from 4.3 s.
  auto* screen = Object::FindInScenes<CharUIManager>("Canvas/Menu/Panels/CharUI");
  // The buttons read just below exist only once the screen is initialised.
  ASSERT_TRUE(screen && screen->IsInit());
  auto heroCards = [&] { return screen->collectedButtons.at(c)->Find<platform::Text>("Slider/TextCollectCnt")->text(); };
  // The label as it stood before the reveal; the first frame on which it differs is recorded as
  // "screen".
  const std::string before = heroCards();

  Timeline t;
  // Runs on past the last expected event at 6.6 s, so a late one is recorded with its real time
  // and an extra card would be noticed.
  while (platform::Time::timeAsDouble() - start < 7.5) {
    // The frame runs first, so the time read next belongs to the state being inspected.
    Step();
    const double at = platform::Time::timeAsDouble() - start;
    auto cards = Cards(kCharBoard);
    t.Watch("screen", heroCards() != before, at);
    t.Watch("chest", Shown(std::string(kCharBoard) + "/Chest/Box"), at);
    t.Watch("cards", !cards.empty(), at);
    t.Watch("board", Shown(std::string(kCharBoard) + "/Board"), at);
    for (std::size_t i = 0; i < cards.size(); ++i) t.Watch("card" + std::to_string(i), CardShown(cards[i]), at);
    t.Watch("reset", Shown(std::string(kCharBoard) + "/Board/ResetButton"), at);
    // Covers the gap from 4.3 s to 4.5 s, when the cards are dealt but the board is still hidden:
    // no picture may have popped in yet.
    if (t.At("cards") && !t.At("board")) {
      EXPECT_FALSE(CardShown(cards[0])) << "at " << at;
    }
  }
  struct Expect {
    const char* what;
    double at;
  };
  // The cards pop in 0.1 s apart from 5.3 s, and the button follows 1 s after the last slot: 5.3 +
  // 3 * 0.1 + 1 = 6.6 s for three cards.
  for (const Expect& e : {Expect{"chest", 0}, Expect{"cards", 4.3}, Expect{"screen", 4.3}, Expect{"board", 4.5}, Expect{"card0", 5.3},
                          Expect{"card1", 5.4}, Expect{"card2", 5.5}, Expect{"reset", 6.6}}) {
    ASSERT_TRUE(t.At(e.what)) << e.what << " never happened";
    EXPECT_NEAR(*t.At(e.what), e.at, kFrame + 1e-6) << e.what;
  }
  // Ten draws of three heroes make three cards, so a fourth would mean that repeats were not
  // stacked.
  EXPECT_FALSE(t.At("card3"));
  EXPECT_EQ(Counts(kCharBoard), (std::vector<std::string>{"x5", "x4", "x1"}));
  EXPECT_FALSE(Shown(std::string(kCharBoard) + "/Chest/Box")) << "the chest is put away once the cards are out";
  // Each card takes its hero's grade colour from the character screen's list (grades 2, 1, 4).
  const auto cards = Cards(kCharBoard);
  const std::int32_t heroes[] = {b, a, c};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Grades start at 1 and the colour list at 0, so grade 4 reads entry 3.
    const platform::Color want = screen->btnColors.at(CharacterData::GetGrade(heroes[i]) - 1);
    const platform::Color got = cards[i]->Find<platform::Image>("ImageCard")->color();
    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << "card " << i;
  }
}

TEST_F(GachaBoards, TheResetButtonGivesEveryCardBackAndClosesTheBoard) {
  const std::string resetButton = std::string(kCharBoard) + "/Board/ResetButton";
  for (int round = 0; round < 2; ++round) {
    // Scripted anew in each round, as the first batch uses up its rolls. Hero 12001 comes up twice
    // and stacks on one card, so four draws give three cards.
    ScriptHeroes({12001, 12002, 12003, 12001});
    charBoard->CharGachaButtonPush01(4);
    ASSERT_TRUE(StepUntil([&] { return Shown(resetButton); }, 8));
    ASSERT_EQ(Cards(kCharBoard).size(), 3u);
    EXPECT_EQ(PoolOf("Prefabs/UI/GachaCharCard"), "created=3;checkedOut=3;inPool=0");

    ASSERT_TRUE(testsupport::PressButton(resetButton));
    // The hero board takes a moment to close after the press; checking at once would still find it
    // open.
    StepSeconds(0.2);
    EXPECT_TRUE(Cards(kCharBoard).empty());
    EXPECT_FALSE(Shown(kCharBoard));
    // The second round takes the same three copies again: the pool makes none.
    EXPECT_EQ(PoolOf("Prefabs/UI/GachaCharCard"), "created=3;checkedOut=0;inPool=3") << "round " << round;
  }
}

TEST_F(GachaBoards, ANewBatchShowsTheBoardFromItsTop) {
  const std::string resetButton = std::string(kCharBoard) + "/Board/ResetButton";
  auto* scroll = Object::FindInScenes<platform::ScrollView>(std::string(kCharBoard) + "/Board");
  ASSERT_TRUE(scroll);
  // Ten heroes fill more rows than the board shows: the player scrolls down, then closes it.
  ScriptHeroes({12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010});
  charBoard->CharGachaButtonPush01(10);
  ASSERT_TRUE(StepUntil([&] { return Shown(resetButton); }, 8));
  scroll->Wheel(-20);
  Step();
  // Without a board that has really been scrolled down, the checks below would pass whether or not
  // a new batch returns to the top.
  ASSERT_LT(scroll->verticalPosition(), 0.5f);
  ASSERT_TRUE(testsupport::PressButton(resetButton));
  StepSeconds(0.2);

  struct Case {
    const char* name;
    std::vector<std::int32_t> heroes;
  };
  // The long batch overfills the board again. The short one stacks two draws into a single card,
  // where a scroll offset left from before would be easiest to see.
  for (const Case& c : {Case{"a long batch", {12010, 12009, 12008, 12007, 12006, 12005, 12004, 12003, 12002, 12001}},
                        Case{"a short batch", {12001, 12001}}}) {
    ScriptHeroes(c.heroes);
    charBoard->CharGachaButtonPush01(static_cast<std::int32_t>(c.heroes.size()));
    ASSERT_TRUE(StepUntil([&] { return Shown(resetButton); }, 8)) << c.name;
    // The first card's top is inside the viewport, just under its top edge.
    auto* view = Object::FindInScenes<platform::RectTransform>(std::string(kCharBoard) + "/Board/Viewport");
    auto* first = Cards(kCharBoard).front()->GetComponent<platform::RectTransform>();
    // Corner 1 of a rectangle is its top left, so these are the two top edges in world space.
    const float viewTop = view->WorldCorners()[1].y, cardTop = first->WorldCorners()[1].y;
    EXPECT_LE(cardTop, viewTop) << c.name;
    // The 60 is in the canvas's own units; multiplying by the viewport's scale turns it into world
    // units before it is compared with the corners.
    EXPECT_GT(cardTop, viewTop - 60 * view->transform().lossyScale().y) << c.name;
    // Leaves the board scrolled down at closing, so the next case starts from the same awkward
    // position.
    scroll->Wheel(-20);
    ASSERT_TRUE(testsupport::PressButton(resetButton));
    StepSeconds(0.2);
  }
}

TEST_F(GachaBoards, ASecondBatchCalledMeanwhileAddsAfterTheFirstAndOneResetClearsBoth) {
  ScriptHeroes({12001, 12002, 12002, 12003});
  const double start = platform::Time::timeAsDouble();
  charBoard->CharGachaButtonPush01(4);
  // The first chest is still closed at this point. The second batch has its own 4.3 s wait, which
  // from 1.0 s ends at 5.3 s.
  StepSeconds(1.0);
  // Replacing the source is harmless to the first batch, whose four draws were all made at its
  // call.
  ScriptHeroes({12004, 12001, 12004});
  charBoard->CharGachaButtonPush01(3);

  const std::string resetButton = std::string(kCharBoard) + "/Board/ResetButton";
  ASSERT_TRUE(StepUntil([&] { return Shown(resetButton); }, 10));
  // The second batch's cards join at 5.3 s, as the first show reaches its first card; that show
  // walks on over all five (the last at 5.7 s) and ends 1 s later.
  EXPECT_NEAR(platform::Time::timeAsDouble() - start, 5.3 + 0.1 * 5 + 1, kFrame + 1e-6);
  // Batches are not merged: 12001 is in both and gets a card in each. The first gives x1, x2, x1
  // and the second x2, x1.
  EXPECT_EQ(Counts(kCharBoard), (std::vector<std::string>{"x1", "x2", "x1", "x2", "x1"}));
  for (Object* card : Cards(kCharBoard)) {
    EXPECT_TRUE(CardShown(card));
  }

  ASSERT_TRUE(testsupport::PressButton(resetButton));
  StepSeconds(0.2);
  EXPECT_TRUE(Cards(kCharBoard).empty());
  EXPECT_FALSE(Shown(kCharBoard));
  // Five cards were out at the same time, so the pool had to make five copies, and one reset
  // returns them all.
  EXPECT_EQ(PoolOf("Prefabs/UI/GachaCharCard"), "created=5;checkedOut=0;inPool=5");
}

TEST_F(GachaBoards, OnlyAKeyBatchCountsTowardsTheDailyGachaQuestOnceWhateverItsSize) {
  struct Case {
    const char* name;
    bool special;
    std::int32_t n;
    std::int32_t questUp;
  };
  for (const Case& c : {Case{"key batch of 100", false, 100, 1}, Case{"gem batch of 100", true, 100, 0},
                        Case{"gem batch of 10", true, 10, 0}}) {
    // Starts each case from zero, so the count read afterwards comes from this batch alone.
    SaveDataObject::GetDailyQuest()->questCount->Set(kGachaQuest, 0);
    TableRandom::SetIntRange([](std::int32_t min, std::int32_t max) { return platform::Random::Range(min, max); });
    const std::int32_t before = AllHeroCards();
    // `special` picks the gem button's batch over the key button's. Both save at the call, so the
    // counts can be read without stepping a frame.
    c.special ? charBoard->CharGachaButtonPush02(c.n) : charBoard->CharGachaButtonPush01(c.n);
    EXPECT_EQ(QuestCount(), c.questUp) << c.name;
    EXPECT_EQ(AllHeroCards() - before, c.n) << c.name << ": every draw gives one card";
  }
}

TEST_F(GachaBoards, TheBatchsCardsReachTheSaveFile) {
  ScriptHeroes({12003, 12008, 12003});
  charBoard->CharGachaButtonPush01(3);
  StepSeconds(0.5);  // the queued write
  // Throws the live data away, so what is read below can have come only from the file.
  SaveDataObject::data.reset();
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(SaveDataObject::GetCharCollected(12003), 2);
  EXPECT_EQ(SaveDataObject::GetCharCollected(12008), 1);
  EXPECT_TRUE(SaveDataObject::IsCharNew(12008));
}

TEST_F(GachaBoards, TheSkillTestBatchShowsAllItsCardsAtOnceAndSavesThemWhenTheChestOpens) {
  auto* screen = Object::FindInScenes<SkillUIManager>("Canvas/Menu/Panels/SkillUI");
  ASSERT_TRUE(screen);
  screen->OnUIEnabled();  // as the tab bar opens the skill screen
  Step();
  // By first appearance the skills are 11002 five times, 11012 twice, 11005 twice and 11001 once,
  // which is the order and the count of the four cards.
  ScriptSkills({11002, 11012, 11002, 11002, 11005, 11005, 11012, 11002, 11001, 11002});
  const double start = platform::Time::timeAsDouble();
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/Panels/SkillUI/Panel/ButtonGachaTest"));
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11002), 0) << "skill cards are saved when the chest opens";

  const std::string board = std::string(kSkillBoard) + "/Board";
  const std::string resetButton = std::string(kSkillBoard) + "/Board/ResetButton";
  Timeline t;
  while (platform::Time::timeAsDouble() - start < 6) {
    Step();
    const double at = platform::Time::timeAsDouble() - start;
    // Waits for exactly four, so the recorded time is when the whole batch is out, not its first
    // card.
    t.Watch("cards", Cards(kSkillBoard).size() == 4, at);
    t.Watch("board", Shown(board), at);
    // Five is the full count for this skill, so a partly saved batch would not be recorded.
    t.Watch("saved", SaveDataObject::GetSkillCollected(11002) == 5, at);
    t.Watch("reset", Shown(resetButton), at);
  }
  for (const char* what : {"cards", "board", "saved"}) {
    ASSERT_TRUE(t.At(what)) << what;
    EXPECT_NEAR(*t.At(what), 4.3, kFrame + 1e-6) << what;
  }
  ASSERT_TRUE(t.At("reset"));
  // One second after the cards, however many there are; the hero board adds 0.1 s per card.
  EXPECT_NEAR(*t.At("reset"), 5.3, kFrame + 1e-6);
  EXPECT_EQ(Counts(kSkillBoard), (std::vector<std::string>{"x5", "x2", "x2", "x1"}));
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11012), 2);
  // Each card wears its skill's colour and icon as the skill screen has them.
  const auto cards = Cards(kSkillBoard);
  const std::int32_t skills[] = {11002, 11012, 11005, 11001};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // The skill colour number is used as an index directly, unlike the hero grade, which has 1
    // taken off.
    const platform::Color want = screen->propColor.at(SkillData::GetPropColor(skills[i]));
    const platform::Color got = cards[i]->Find<platform::Image>("ImageCard/ImageBorder")->color();
    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "card " << i;
    EXPECT_EQ(cards[i]->Find<platform::Image>("ImageCard/ImageItem")->sprite(),
              screen->btnSprites.at(SkillData::GetIcon(skills[i])))
        << "card " << i;
  }

  ASSERT_TRUE(testsupport::PressButton(resetButton));
  Step();
  EXPECT_FALSE(Shown(kSkillBoard));
  EXPECT_EQ(PoolOf("Prefabs/UI/GachaSkillCard"), "created=4;checkedOut=0;inPool=4");
}

TEST_F(GachaBoards, DrawsThatFailGiveNoCardAndTheBoardStillCloses) {
  // A hero table whose weights total 1: there is nothing to draw from.
  const auto root = dataDir() / "tables";
  std::filesystem::create_directories(root / "Datas");
  // GetChance adds up to 1 for the key draw and SpecialChance to 1 for the gem draw, so both kinds
  // of batch fail. Rolls run from 1 up to but not including the total, and a total of 1 leaves
  // none.
  std::ofstream(root / "Datas" / "CharacterData.csv")
      << "Number,PwrBasic,PwrUpgrade,HPBasic,HPUpgrade,GetChance,SpecialChance,GoldCost,Grade\n"
         "12001,40,4,800,60,1,0,40,1\n12002,42,4.2,760,57,0,1,40,1\n";
  platform::Resources::SetRoot(root);
  // Drops what was loaded from the real assets, so that InitStaticData reads the small table.
  platform::Resources::UnloadAll();
  ASSERT_TRUE(CharacterData::InitStaticData());
  // Put back as soon as the table is parsed, since the board still loads its other assets from the
  // real folder.
  platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  const auto cardsBefore = SaveDataObject::data->charCollected.size();

  // One batch from each button, so both weight columns are tried.
  charBoard->CharGachaButtonPush01(10);
  charBoard->CharGachaButtonPush02(10);
  EXPECT_EQ(SaveDataObject::data->charCollected.size(), cardsBefore);
  // Failed draws must not be recorded as a hero numbered -1.
  EXPECT_FALSE(SaveDataObject::IsCharNew(-1));
  EXPECT_TRUE(log->Contains("too little to draw from"));

  const std::string resetButton = std::string(kCharBoard) + "/Board/ResetButton";
  // The show runs to its end without any cards; if it stopped early the button would never appear
  // and the player could not leave the board.
  ASSERT_TRUE(StepUntil([&] { return Shown(resetButton); }, 8));
  EXPECT_TRUE(Cards(kCharBoard).empty());
  ASSERT_TRUE(testsupport::PressButton(resetButton));
  StepSeconds(0.2);
  EXPECT_FALSE(Shown(kCharBoard));
}

// Every roll of the range once: the first row wins one chance fewer than its weight.
TEST_F(GachaBoards, EveryRollOnceGivesTheGradesTheirExactChances) {
  std::int32_t total = 0;
  std::int32_t next = 0;
  // Does two jobs: it notes the upper bound, which is the table's total weight, and walks through
  // the range one roll per call, wrapping at the end.
  TableRandom::SetIntRange([&](std::int32_t min, std::int32_t max) {
    total = max;
    return min + next++ % (max - min);
  });
  // Made just to learn the total. Its roll is then undone by resetting `next`, so the real walk
  // starts from the lowest value.
  CharacterData::GetSingleGacha();
  next = 0;
  ASSERT_EQ(total, 1750);
  std::map<std::int32_t, std::int32_t> perGrade;
  // The upper bound is exclusive, so a total of 1750 has 1749 rolls; drawing that many times uses
  // each of them once.
  for (const auto& [num, count] : GachaCharUIManager::GetCharGachaData(total - 1)) perGrade[CharacterData::GetGrade(num)] += count;
  // 1199 + 450 + 80 + 20 = 1749, so every roll has found a hero.
  EXPECT_EQ(perGrade, (std::map<std::int32_t, std::int32_t>{{1, 1199}, {2, 450}, {3, 80}, {4, 20}}));
}

TEST_F(GachaBoards, SeededBatchesDrawTheGradesByTheirShares) {
  TableRandom::SetIntRange([](std::int32_t min, std::int32_t max) { return platform::Random::Range(min, max); });
  constexpr int kBatches = 300, kDraws = 100;
  std::map<std::int32_t, std::int32_t> perGrade;
  for (int i = 0; i < kBatches; ++i)
    for (const auto& [num, count] : GachaCharUIManager::GetCharGachaData(kDraws)) perGrade[CharacterData::GetGrade(num)] += count;
  const double n = kBatches * kDraws;
  for (const auto& [grade, chances] : std::map<std::int32_t, double>{{1, 1199}, {2, 450}, {3, 80}, {4, 20}}) {
    // Divided by the 1749 possible rolls, not by the total weight of 1750.
    const double p = chances / 1749;
    // Standard deviation of a share over n independent draws. For grade 4, p is about 0.0114 and n
    // is 30000, so sigma is about 0.0006 and the allowed error about 0.003. Fewer batches would
    // widen that margin and make the check weaker.
    const double sigma = std::sqrt(p * (1 - p) / n);
    EXPECT_NEAR(perGrade[grade] / n, p, 5 * sigma) << "grade " << grade;
  }
}

}  // namespace
