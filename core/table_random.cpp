/*
 * Sends each roll to a replaceable source held in one function-local static, or to a local
 * Mersenne Twister while that is empty.
 */
#include "core/table_random.h"

#include <random>
#include "platform/core/reset_hooks.h"

namespace {

TableRandom::IntRange& Source() {
  static TableRandom::IntRange source;
  return source;
}

int32_t LocalRange(int32_t min, int32_t maxExclusive) {
  static std::mt19937 generator{std::random_device{}()};
  // The distribution includes both ends, hence the minus one: (1, 4) rolls 1, 2 or 3.
  return std::uniform_int_distribution<int32_t>(min, maxExclusive - 1)(generator);
}

}  // namespace

int32_t TableRandom::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto& source = Source();
  return source ? source(min, maxExclusive) : LocalRange(min, maxExclusive);
}

void TableRandom::SetIntRange(IntRange range) { Source() = std::move(range); }

void TableRandom::ResetStatics() { Source() = nullptr; }

PLATFORM_RESET_HOOK(TableRandom::ResetStatics);
