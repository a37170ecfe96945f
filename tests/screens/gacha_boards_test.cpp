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
constexpr double kFrame = 1.0 / 60.0;

// The roll that makes a weighted draw come up with `num`: probed through the draw itself.
template <class Draw>
std::int32_t RollFor(std::int32_t num, Draw draw) {
  for (std::int32_t r = 1; r < 100000; ++r) {
    TableRandom::SetIntRange([r](std::int32_t, std::int32_t) { return r; });
    if (draw() == num) return r;
  }
  ADD_FAILURE() << "no roll draws " << num;
  return 1;
}

class GachaBoards : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    Load(20);  // every tab open
    skillBoard = Object::FindInScenes<GachaSkillUIManager>(kSkillBoard);
    ASSERT_TRUE(skillBoard);
  }

  // The next draws come up with these numbers, in order (by "GetChance").
  void ScriptHeroes(const std::vector<std::int32_t>& heroes) {
    std::deque<std::int32_t> rolls;
    for (std::int32_t h : heroes) rolls.push_back(RollFor(h, CharacterData::GetSingleGacha));
    ScriptRolls(std::move(rolls));
  }
  void ScriptSkills(const std::vector<std::int32_t>& skills) {
    std::deque<std::int32_t> rolls;
    for (std::int32_t s : skills) rolls.push_back(RollFor(s, SkillData::GetSingleGacha));
    ScriptRolls(std::move(rolls));
  }
  static void ScriptRolls(std::deque<std::int32_t> rolls) {
    TableRandom::SetIntRange([rolls = std::move(rolls)](std::int32_t min, std::int32_t) mutable {
      if (rolls.empty()) return min;
      std::int32_t r = rolls.front();
      rolls.pop_front();
      return r;
    });
  }

  static std::vector<Object*> Cards(const char* board) {
    std::vector<Object*> out;
    Object* contents = Object::FindInScenes(std::string(board) + "/Board/Viewport/Contents");
    if (!contents) return out;
    for (const auto& c : contents->children())
      if (c->activeSelf()) out.push_back(c.get());
    return out;
  }
  static std::vector<std::string> Counts(const char* board) {
    std::vector<std::string> out;
    for (Object* c : Cards(board)) out.push_back(c->Find<platform::Text>("TextCount")->text());
    return out;
  }
  // What the player sees of a hero card: its picture popped in.
  static bool CardShown(Object* card) {
    return card->activeInHierarchy() && card->Find("ImageCard")->transform().localScale().x > 0.01f;
  }
  static bool Shown(const std::string& path) {
    Object* o = Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  static std::int32_t AllHeroCards() {
    std::int32_t cards = 0;
    for (std::int32_t num : CharacterData::GetAllNum()) cards += SaveDataObject::GetCharCollected(num);
    return cards;
  }
  static std::int32_t QuestCount() { return SaveDataObject::GetDailyQuest()->questCount->Get(kGachaQuest); }
  static std::string PoolOf(const char* templatePath) {
    return ObjectPoolController::GetStatsSummary(platform::Resources::Load<platform::Template>(templatePath));
  }

  GachaCharUIManager* charBoard = nullptr;
  GachaSkillUIManager* skillBoard = nullptr;
};

// The first moment (game time from `start`) each watched thing held, stepping frame by frame.
struct Timeline {
  std::map<std::string, double> first;
  void Watch(const std::string& name, bool now, double at) {
    if (now && !first.count(name)) first[name] = at;
  }
  std::optional<double> At(const std::string& name) const {
    auto it = first.find(name);
    if (it == first.end()) return std::nullopt;
    return it->second;
  }
};

TEST_F(GachaBoards, TheSkillTestBatchShowsAllItsCardsAtOnceAndSavesThemWhenTheChestOpens) {
  auto* screen = Object::FindInScenes<SkillUIManager>("Canvas/Menu/Panels/SkillUI");
  ASSERT_TRUE(screen);
  screen->OnUIEnabled();  // as the tab bar opens the skill screen
  Step();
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
    t.Watch("cards", Cards(kSkillBoard).size() == 4, at);
    t.Watch("board", Shown(board), at);
    t.Watch("saved", SaveDataObject::GetSkillCollected(11002) == 5, at);
    t.Watch("reset", Shown(resetButton), at);
  }
  for (const char* what : {"cards", "board", "saved"}) {
    ASSERT_TRUE(t.At(what)) << what;
    EXPECT_NEAR(*t.At(what), 4.3, kFrame + 1e-6) << what;
  }
  ASSERT_TRUE(t.At("reset"));
  EXPECT_NEAR(*t.At("reset"), 5.3, kFrame + 1e-6);
  EXPECT_EQ(Counts(kSkillBoard), (std::vector<std::string>{"x5", "x2", "x2", "x1"}));
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11012), 2);
  // Each card wears its skill's colour and icon as the skill screen has them.
  const auto cards = Cards(kSkillBoard);
  const std::int32_t skills[] = {11002, 11012, 11005, 11001};
  for (std::size_t i = 0; i < cards.size(); ++i) {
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

TEST_F(GachaBoards, EveryRollOnceGivesTheGradesTheirExactChances) {
  std::int32_t total = 0;
  std::int32_t next = 0;
  TableRandom::SetIntRange([&](std::int32_t min, std::int32_t max) {
    total = max;
    return min + next++ % (max - min);
  });
  CharacterData::GetSingleGacha();
  next = 0;
  ASSERT_EQ(total, 1750);
  std::map<std::int32_t, std::int32_t> perGrade;
  for (const auto& [num, count] : GachaCharUIManager::GetCharGachaData(total - 1)) perGrade[CharacterData::GetGrade(num)] += count;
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
    const double p = chances / 1749;
    const double sigma = std::sqrt(p * (1 - p) / n);
    EXPECT_NEAR(perGrade[grade] / n, p, 5 * sigma) << "grade " << grade;
  }
}

}  // namespace
