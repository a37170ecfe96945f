/*
 * Checks how the enemy side turns a stage number into a row of waves and brings in one enemy after
 * another. The fixture hangs an EnemyWaveShow with its text on the enemy side, and Build stores
 * the stage and runs InitEnemys. After that, enemyInfos on the row holds all the waves, while
 * charInfos on the enemy side holds those still to come. The later tests move on from there with
 * StartTurn, ResetCharacters or SetNextEnemy. The stat formulas are checked through static calls,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/enemy_wave_show.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/battle/fight_world.h"
#include "tests/support/pool_counts.h"
#include "tests/support/temp_folder.h"

using namespace battletest;
using platform::Object;

namespace {

class Waves : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    Object* rowObj = Object::Create("WaveRow");
    row = rowObj->AddComponent<EnemyWaveShow>();
    row->waveText = Object::Create("WaveText", rowObj)->AddComponent<platform::Text>();
    // The tests read the waves and the text from this row, so it has to be in place before the
    // first Build.
    enemySide->enemyWaveShow = row;
  }

  // InitEnemys takes no stage, so the number goes into the save data first. A test may call this
  // repeatedly: the new waves replace the old ones.
  void Build(std::int32_t stage) {
    SaveDataObject::data->stageNow = stage;
    enemySide->InitEnemys();
  }

  // Models 1 to 3 in every colour, bare, under a folder of the test's own.
  void WriteModels() {
    models_ = testsupport::MakeTempDir("lb_waves");
    for (const char* c : {"R", "B", "Y"})
      for (int n = 1; n <= 3; ++n) {
        std::string name = std::string("Enemy") + c + "00" + std::to_string(n);
        auto file = models_ / "Prefabs/Characters/Enemys" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it. For R and 1, both the file and its root object are
        // named EnemyR001.
        std::ofstream(file) << R"({"kind": "template", "root": {"name": ")" << name << R"(", "components": []}})";
        names_.push_back(name);
      }
    platform::Resources::SetRoot(models_);
  }

  // Copies of the enemy models handed out and not given back.
  int ModelsOut() const {
    // Sums over the names WriteModels stored, so the result is 0 if that has not run.
    int out = 0;
    for (const auto& name : names_) {
      auto t = platform::Resources::Load<platform::Template>("Prefabs/Characters/Enemys/" + name);
      // A negative count is skipped, so it cannot cancel out copies of another model.
      if (const int n = testsupport::CheckedOut(t); n >= 0) out += n;
    }
    return out;
  }

  void TearDown() override {
    FightWorld::TearDown();
    std::error_code ec;
    // models_ stays empty in tests that wrote no models. With the error code, a failed removal
    // does not throw.
    if (!models_.empty()) std::filesystem::remove_all(models_, ec);
  }

  EnemyWaveShow* row = nullptr;
  std::filesystem::path models_;
  std::vector<std::string> names_;
};

TEST(EnemyStats, StatsOfStagesAtTheEndOfTheIntRangeHoldAtItsTop) {
  struct Case {
    std::int32_t stage, wave, grade;
    std::int32_t pwr, hp;
    const char* what;
  };
  // 2147483520 is 2^31 - 128, the largest single-precision value an int32 can hold. One stage
  // later the HP holds at INT_MAX while the power is still 48604740, so each stat is limited on
  // its own. The last row has the highest stage but only grade 1, which keeps its power below the
  // top.
  const Case cases[] = {
      {71582777, 1, 0, 48604740, 2147483520, "the last stage whose first wave's HP fits"},
      {71582778, 1, 0, 48604740, INT_MAX, "beyond it the HP holds at the top"},
      {1667300928, 10, 3, 2147483264, INT_MAX, "the last stage whose top boss's power fits"},
      {1667300929, 10, 3, INT_MAX, INT_MAX, "beyond it the power holds too"},
      {INT_MAX, 10, 1, 2074469120, INT_MAX, "the last stage's last wave"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyController::EnemyPower(c.stage, c.wave, c.grade), c.pwr) << c.what;
    EXPECT_EQ(EnemyController::EnemyHp(c.stage, c.wave, c.grade), c.hp) << c.what;
  }
}

TEST_F(Waves, EachStageBandHasItsWavesBossesAndStats) {
  struct Stat {
    std::int32_t wave, pwr, hp;
  };
  struct Case {
    std::int32_t stage, waves;
    std::vector<std::int32_t> grades;  // by wave
    // Grade g sets bit g - 1 of the mask: stage 15 has grades 1 and 2, giving 1 + 2 = 3, and stage
    // 20 has 2 and 3, giving 2 + 4 = 6.
    std::int32_t mask, maxGrade;
    std::vector<Stat> stats;
  };
  const Case cases[] = {
      {1, 5, {0, 0, 0, 0, 0}, 0, 0, {{1, 35, 230}}},
      {10, 5, {0, 0, 0, 0, 0}, 0, 0, {}},
      {11, 8, {0, 0, 0, 0, 0, 0, 0, 1}, 1, 1, {}},
      {12, 8, {0, 0, 0, 0, 0, 0, 0, 1}, 1, 1, {{8, 53, 1915}}},
      {15, 8, {0, 0, 0, 1, 0, 0, 0, 2}, 3, 2, {}},
      {20, 8, {0, 0, 0, 2, 0, 0, 0, 3}, 6, 3, {}},
      {31, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 1, {}},
      {50, 10, {0, 0, 0, 0, 2, 0, 0, 0, 0, 3}, 6, 3, {{5, 100, 7539}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Build(c.stage);
    EXPECT_EQ(enemySide->waveCnt, c.waves);
    EXPECT_EQ(enemySide->BossGradeMaskThisStage, c.mask);
    EXPECT_EQ(enemySide->MaxStrongNumThisStage, c.maxGrade);
    EXPECT_EQ(enemySide->charInfos.size(), static_cast<std::size_t>(c.waves - 1)) << "the first one is in the fight";
    const auto& infos = row->enemyInfos;
    // The checks below index infos and grades together, so a wrong size has to stop the test here.
    ASSERT_EQ(infos.size(), static_cast<std::size_t>(c.waves));
    EXPECT_EQ(row->waveText->text(), "WAVE1/" + std::to_string(c.waves));
    EXPECT_EQ(foe->hpNow, infos[0].hp);
    // The main colour goes round with the stage: stage 12 gives 11 % 3 = 2, stage 31 gives 30 % 3
    // = 0.
    auto main = static_cast<PropColor>((c.stage - 1) % 3);
    for (std::size_t i = 0; i < infos.size(); ++i) {
      EXPECT_EQ(infos[i].wave, static_cast<std::int32_t>(i + 1));
      EXPECT_EQ(infos[i].grade, c.grades[i]) << "wave " << i + 1;
      // Only the first wave, the last wave and bosses of grade 2 or more are held to the main
      // colour. The others may draw another one, such as the grade 1 boss in wave 4 of stage 15.
      if (i == 0 || i + 1 == infos.size() || infos[i].grade >= 2) {
        EXPECT_EQ(infos[i].atrColor, main) << "wave " << i + 1;
      }
    }
    EXPECT_EQ(foe->color, main);
    for (const Stat& s : c.stats) {
      EXPECT_EQ(infos[s.wave - 1].pwr, s.pwr) << "wave " << s.wave;
      EXPECT_EQ(infos[s.wave - 1].hp, s.hp) << "wave " << s.wave;
    }
  }
}

TEST_F(Waves, EarlyStagesNeverDrawThePreviousColourAndLaterOnesDrawAllThree) {
  for (std::int32_t stage : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(stage);
    std::int32_t main = (stage - 1) % 3;
    bool seen[3] = {};
    // The colours are drawn at random, so one build proves little. Stage 7 has three waves between
    // its first and last, which makes 90 draws over 30 builds.
    for (int build = 0; build < 30; ++build) {
      Build(stage);
      for (const CharInfo& info : row->enemyInfos) seen[static_cast<int>(info.atrColor)] = true;
    }
    EXPECT_TRUE(seen[main]);
    EXPECT_TRUE(seen[(main + 1) % 3]);
    // The colours form a ring, so adding 2 steps back by one: for main colour 0 the previous one
    // is 2.
    EXPECT_EQ(seen[(main + 2) % 3], stage > 5);
  }
}

TEST_F(Waves, ASecondSetUpStartsFromEmptyAndGivesTheFirstModelsBack) {
  WriteModels();
  Build(12);
  ASSERT_EQ(ModelsOut(), 8) << "one model per wave";
  // If the first eight models were not given back, 16 would be out after this.
  Build(12);
  EXPECT_EQ(enemySide->charInfos.size(), 7u);
  EXPECT_EQ(ModelsOut(), 8);
  Object* shown = enemySide->charObjNow.get();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(shown->transform().parent(), &foe->object()->Find("PosAnim")->transform());
  for (const CharInfo& info : enemySide->charInfos) {
    ASSERT_TRUE(info.instObject);
    EXPECT_FALSE(info.instObject->activeSelf()) << "hidden until it enters";
  }
  enemySide->ResetCharacters();
  // The second call finds nothing left and must not give a model back twice.
  enemySide->ResetCharacters();
  EXPECT_EQ(ModelsOut(), 0);
  EXPECT_TRUE(enemySide->charInfos.empty());
}

TEST_F(Waves, TheNextEnemyEntersAFrameAfterTheWaveTextAndEndsTheTurnUnlessAResetCameFirst) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    Build(7);
    Settle(GameState::EnemyTurn);
    foe->hpNow = 0;
    // Copied by value before StartTurn, so the comparison below does not depend on what happens to
    // the queue.
    CharInfo next = enemySide->charInfos.front();
    enemySide->StartTurn();
    EXPECT_EQ(row->waveText->text(), "WAVE2/5");
    EXPECT_EQ(StageController::GetWaveNow(), 2);
    EXPECT_EQ(foe->hpNow, 0) << "not before the next frame";
    // Falls between the new text and the frame in which the enemy would enter, so the pending
    // entry has to be dropped: the HP stays 0 and the turn is not handed back.
    if (reset) enemySide->ResetCharacters();
    Step(1, step);
    EXPECT_EQ(foe->hpNow, reset ? 0 : next.hp);
    StepSeconds(0.55);
    EXPECT_TRUE(StageController::IsEnemyTurn()) << "not before 0.6 s";
    // 0.55 + 0.3 = 0.85 s since the entry, well past the 0.6 s after which the turn ends.
    StepSeconds(0.3);
    EXPECT_EQ(StageController::IsPlayerInput(), !reset);
    EXPECT_EQ(StageController::IsEnemyTurn(), reset);
  }
}

TEST_F(Waves, TheRowScrollsUntilTheLastIconsShowTheLastWavesThenTheRingMoves) {
  using platform::Image;
  for (int s = 0; s < 4; ++s) row->enemyIcons.push_back(std::make_shared<platform::Sprite>());
  row->atbColors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  Object* line = Object::Create("Line", row->object());
  line->AddComponent<platform::RectTransform>()->SetAnchoredPosition({0, 7});
  row->iconListLine = line;
  for (int j = 0; j < 5; ++j) {
    Object* icon = Object::Create("Icon", row->object());
    for (const char* part : {"ColorCircle", "RoundCircle", "EndWave"}) Object::Create(part, icon)->AddComponent<Image>();
    Object::Create("Image", icon->Find("EndWave"))->AddComponent<Image>();
    row->iconList.push_back(icon);
  }
  auto img = [&](int icon, const char* part) { return row->iconList[icon]->Find(part)->GetComponent<Image>(); };
  // Finds the icon's sprite by identity among the four separate ones made above and returns its
  // index, or -1 if it is none of them.
  auto sprite = [&](int icon) {
    const auto& s = img(icon, "ColorCircle")->sprite();
    for (int k = 0; k < 4; ++k)
      if (row->enemyIcons[k] == s) return k;
    return -1;
  };

  struct Case {
    std::int32_t current, ringIcon;
    float lineX, lineScale;
    int firstSprite, lastSprite;
    bool firstEndWave, lastEndWave;  // the last wave never has one
  };
  // Stage 12: eight waves, the last a grade 1 boss, five icons.
  const Case cases[] = {{0, 0, 15, 1.15f, 1, 1, true, true},
                        {2, 0, -3, 1.25f, 1, 1, true, true},
                        {4, 1, -15, 1.15f, 0, 2, false, false},
                        {7, 4, -15, 1.15f, 0, 2, false, false}};
  // The icons, sprites and line must be complete by now, because the first case checks them
  // without another step.
  Build(12);
  // The row is not rebuilt between cases and SetNextEnemy only moves forward, so current has to
  // rise from case to case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    while (row->enemyIdx < c.current) row->SetNextEnemy();
    EXPECT_EQ(row->waveText->text(), "WAVE" + std::to_string(c.current + 1) + "/8");
    for (int j = 0; j < 5; ++j) EXPECT_EQ(img(j, "RoundCircle")->enabled(), j == c.ringIcon) << "icon " << j;
    EXPECT_EQ(line->GetComponent<platform::RectTransform>()->anchoredPosition().x, c.lineX);
    EXPECT_EQ(line->GetComponent<platform::RectTransform>()->anchoredPosition().y, 7);
    EXPECT_EQ(line->transform().localScale().x, c.lineScale);
    EXPECT_EQ(sprite(0), c.firstSprite);
    EXPECT_EQ(sprite(4), c.lastSprite);
    EXPECT_EQ(img(0, "EndWave")->enabled(), c.firstEndWave);
    EXPECT_EQ(img(0, "EndWave/Image")->enabled(), c.firstEndWave);
    EXPECT_EQ(img(4, "EndWave")->enabled(), c.lastEndWave);
  }
  // The index is 7 by now, so this gives 3: the first icon shows wave 4.
  std::size_t shownFirst = static_cast<std::size_t>(std::min(row->enemyIdx, 3));
  EXPECT_EQ(img(0, "ColorCircle")->color(), row->atbColors[static_cast<int>(row->enemyInfos[shownFirst].atrColor)]);
  row->SetNextEnemy();
  EXPECT_EQ(row->enemyIdx, 7) << "past the last wave nothing moves";
  EXPECT_EQ(row->waveText->text(), "WAVE8/8");
  // Ending the last wave changes its icon from sprite 2 to sprite 1 and takes the ring off.
  row->SetEndWave();
  EXPECT_EQ(sprite(4), 1);
  EXPECT_FALSE(img(4, "RoundCircle")->enabled());
}

}  // namespace
