// The engine's next random numbers, to check that something leaves the seeded stream alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/random.h"

namespace testsupport {

inline std::vector<std::uint32_t> NextEngineNumbers(int count = 8) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(platform::Random::NextUInt());
  return out;
}

}  // namespace testsupport
