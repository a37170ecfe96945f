// Small helpers shared by the whole game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/date_time.h"

class Util {
 public:
  // The decimal text of num, with a leading "0" when num is 9 or less ("00", "07", "12").
  static std::string GetTwoDigits(int num);
  // Back easing in and out, in single precision.
  static float EaseInOutBack(float start, float end, float value);
  // The date pick of a list: its entry at the first draw of a generator seeded with the date's
  // "yyyyMMdd" digits; 0 for an empty list.
  static std::int32_t PicOne(const std::vector<std::int32_t>& list, platform::DateTime date);
  // (whole days from 0001-01-01 to the date) mod N, plus 1. N must be above 0: a caller's bug
  // otherwise, refused with std::invalid_argument ("N must be greater than 0").
  static std::int32_t PicOne(std::int32_t N, platform::DateTime date);
};
