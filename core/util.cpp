#include "core/util.h"

std::string Util::GetTwoDigits(int num) {
  if (num > 9) return std::to_string(num);
  return "0" + std::to_string(num);
}

float Util::EaseInOutBack(float start, float end, float value) {
  const float half = (end - start) / 2.0f;
  const float t = value * 2.0f;
  if (t < 1.0f) return start + half * (t * t * (3.5949094f * t - 2.5949094f));
  const float u = t - 2.0f;
  return start + half * (u * u * (3.5949094f * u + 2.5949094f) + 2.0f);
}
