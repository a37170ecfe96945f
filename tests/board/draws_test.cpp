/*
 * Checks the random draws behind a new circle: its colour, its number and its place. The share
 * tests set a stage or hold buffs, draw many times and compare the frequencies with the expected
 * weights. The drop test instead replays a seed, so it sees the order of the draws and not only
 * their shares. The last test plays a link to see how a buff that takes the whole board is scored.
 */
#include "tests/board/board_scene.h"

#include <map>

#include "platform/core/random.h"

namespace board_test {
namespace {

class Draws : public BoardScene {
 protected:
  void SetUp() override {
    BoardScene::SetUp();
    // Effects by level: 13009 gives 4, 3, 0, 20000, -1 at levels 1 to 5.
    rows = {{"13001", "5.9"}, {"13002", "10"}, {"13003", "20.5"}, {"13005", "1/1/1/1/1"},
            {"13006", "5"},   {"13007", "10"}, {"13009", "4/3/0/20000/-1"}};
  }
  // At a share of one half, 20000 draws have a standard deviation of about 0.0035, so the
  // tolerances of 0.012 and 0.01 are roughly three deviations. Fewer draws would need wider
  // tolerances.
  static constexpr int kDraws = 20000;
  std::vector<std::pair<std::string, std::string>> rows;
};

TEST_F(Draws, ColoursFollowTheirWeights) {
  struct Case {
    int stage;
    std::vector<std::pair<int, int>> held;
    std::vector<double> share;  // Red, Blu, Yel, RedBlu, BluYel, YelRed
  };
  // The shares fit a weight of 30 for each single colour the stage allows. With 13003 and 13006
  // held, Blu has 30 + 20 = 50 and RedBlu 5, which makes the total 115.
  const Case cases[] = {
      {6, {}, {1 / 3.0, 1 / 3.0, 1 / 3.0, 0, 0, 0}},
      {2, {}, {0, 0.5, 0.5, 0, 0, 0}},
      {2, {{13002, 1}}, {0, 0.5, 0.5, 0, 0, 0}},      // the stage's exclusion wins over the buff
      {1, {{13003, 1}}, {30 / 80.0, 50 / 80.0, 0, 0, 0, 0}},  // 20.5 counts 20
      {6, {{13007, 1}}, {0.3, 0.3, 0.3, 0, 0.1, 0}},
      {6, {{13003, 1}, {13006, 1}}, {30 / 115.0, 50 / 115.0, 30 / 115.0, 5 / 115.0, 0, 0}},
  };
  for (const Case& c : cases) {
    SetStage(c.stage);
    HoldBuffs(rows, c.held);
    std::map<int, int> seen;
    // The cast relies on the six circle colours having the values 0 to 5 in the order of the share
    // column.
    for (int i = 0; i < kDraws; ++i) ++seen[static_cast<int>(board->GetCircleColorIdx())];
    for (int col = 0; col < 6; ++col)
      EXPECT_NEAR(seen[col] / double(kDraws), c.share[col], 0.012) << "stage " << c.stage << " colour " << col;
  }
}

// 13005 opens more of the weights 5, 4, 3, 2 at a higher level: level 1 draws 1 and 2 out of 9,
// level 5 draws 1 to 4 out of 14. The 7 of 13009 is decided apart from them, so with both held the
// remaining 0.96 is split 5 to 4.
TEST_F(Draws, NumbersFollowTheirWeightsAndTheDoublingChance) {
  struct Case {
    std::vector<std::pair<int, int>> held;
    std::map<int, double> share;  // number -> share
  };
  const Case cases[] = {
      {{}, {{1, 1.0}}},
      {{{13005, 1}}, {{1, 5 / 9.0}, {2, 4 / 9.0}}},
      {{{13005, 5}}, {{1, 5 / 14.0}, {2, 4 / 14.0}, {3, 3 / 14.0}, {4, 2 / 14.0}}},
      {{{13009, 1}}, {{7, 0.04}, {1, 0.96}}},                  // effect 4: 100 in 2500
      {{{13009, 2}}, {{7, 100 / 3333.0}, {1, 1 - 100 / 3333.0}}},  // effect 3: 100 in 3333
      {{{13009, 3}}, {{1, 1.0}}},                               // effect 0: never
      {{{13009, 5}}, {{1, 1.0}}},                               // effect below 0: never
      {{{13009, 4}}, {{7, 1.0}}},                               // effect above 10000: always
      {{{13009, 1}, {13005, 1}}, {{7, 0.04}, {1, 0.96 * 5 / 9}, {2, 0.96 * 4 / 9}}},
  };
  for (const Case& c : cases) {
    HoldBuffs(rows, c.held);
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[board->GetCircleNum()];
    // A number outside the table fails even if drawn once, which the share tolerance alone would
    // let pass.
    for (const auto& [number, n] : seen) EXPECT_TRUE(c.share.count(number)) << "drew " << number;
    for (const auto& [number, share] : c.share)
      EXPECT_NEAR(seen[number] / double(kDraws), share, 0.01) << "number " << number;
  }
}

TEST_F(Draws, ADroppedCircleDrawsItsPlaceThenItsColourThenItsNumber) {
  // With no buffs the number is 1 on each draw, so a wrong order could go unnoticed; these buffs
  // give both colour and number several outcomes.
  HoldBuffs(rows, {{13005, 5}, {13007, 1}, {13006, 1}});
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    platform::Random::InitState(seed);
    const float x = platform::Random::Range(board->leftX, board->rightX);
    const PropColor color = board->GetCircleColorIdx();
    const int number = board->GetCircleNum();
    // Seeding again makes the real drop consume the same random sequence as the three draws above.
    // An extra or swapped draw inside it would shift the later values.
    platform::Random::InitState(seed);
    board->GetExtraCircle();
    Object* dropped = board->circles.back().get();
    EXPECT_FLOAT_EQ(dropped->transform().position().x, board->transform().position().x + x);
    EXPECT_EQ(Prop(dropped)->colorValue, color) << "seed " << seed;
    EXPECT_EQ(Prop(dropped)->value, number) << "seed " << seed;
  }
}

TEST_F(Draws, AWeightedPickStaysInsideItsRange) {
  const std::vector<int> weights{5, 4, 3, 2};
  struct Case {
    std::vector<int> weights;
    int maxIdx;
    int highest;
  };
  // In order: no weights, a negative limit, a limit inside the list, a limit past its end that is
  // cut to the last index, and weights that sum to zero.
  for (const Case& c : {Case{{}, 3, 0}, {weights, -2, 0}, {weights, 1, 1}, {weights, 9, 3}, {{0, 0}, 1, 0}}) {
    int top = 0;
    for (int i = 0; i < 500; ++i) top = std::max(top, CircleManager::GetRandIdx(c.weights, c.maxIdx));
    EXPECT_EQ(top, c.highest) << "maxIdx " << c.maxIdx;
  }
}

TEST_F(Draws, TheSelectAllBuffTakesTheWholeBoardOfEveryColour) {
  HoldBuffs({{"13010", "100"}}, {{13010, 1}});
  Settle();
  auto p = PaintAll({{PropColor::Red, 2}, {PropColor::Red, 3}, {PropColor::Red, CircleProperty::kDoublingValue}});
  // Painted after PaintAll, which has just turned the circles outside the link into Yel 1. The 4
  // is added after the doubling, so only the linked 2 + 3 is doubled.
  Paint(3, PropColor::Blu, 4);
  // Every other circle reads 1: (2 + 3) * 2 + 4 + 16.
  Drag(p);
  EXPECT_EQ(board->tmpScore.ToInt(), 30);
  EXPECT_TRUE(board->circles.empty());
}

}  // namespace
}  // namespace board_test
