// Small helpers shared by the whole game.
#pragma once

#include <string>

class Util {
 public:
  // The decimal text of num, with a leading "0" when num is 9 or less ("00", "07", "12").
  static std::string GetTwoDigits(int num);
  // Back easing in and out, in single precision.
  static float EaseInOutBack(float start, float end, float value);
};
