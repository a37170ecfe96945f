/*
 * Checks the form of the random ids, that a hundred of them differ, and that they are independent
 * of the seeded engine generator in both directions.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"
#include "platform/system/random_id.h"
#include "tests/support/engine_random.h"

namespace {

TEST(RandomId, IsThirtyTwoLowercaseHexDigitsAndNeverRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = platform::NewRandomId128Hex();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

TEST(RandomId, TwoRunsOnOneSeedGetDifferentIdsAndTheGamesNumbersStayAsSeeded) {
  platform::Random::InitState(2024);
  const auto untouched = testsupport::NextEngineNumbers();
  // Seeding again rewinds the generator, so if making an id drew even one number from it, the
  // sequence read next would no longer equal untouched.
  platform::Random::InitState(2024);
  const std::string first = platform::NewRandomId128Hex();
  EXPECT_EQ(testsupport::NextEngineNumbers(), untouched);
  platform::Random::InitState(2024);
  EXPECT_NE(platform::NewRandomId128Hex(), first);
}

}  // namespace
