#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "platform/system/random_id.h"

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
  auto numbers = [] {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(platform::Random::NextUInt());
    return out;
  };
  platform::Random::InitState(2024);
  const auto untouched = numbers();
  platform::Random::InitState(2024);
  const std::string first = platform::NewRandomId128Hex();
  EXPECT_EQ(numbers(), untouched);
  platform::Random::InitState(2024);
  EXPECT_NE(platform::NewRandomId128Hex(), first);
}

}  // namespace
