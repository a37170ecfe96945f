// The three currencies, in the order of every list of currency icons and texts.
#pragma once

#include <cstdint>

enum class CurrencyType : std::int32_t { Gold = 0, Gem = 1, Key01 = 2 };
