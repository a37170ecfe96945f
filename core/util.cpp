/*
 * Formats small numbers, eases between two values and makes picks that depend on the date. The
 * functions share no state.
 */
#include "core/util.h"

#include <stdexcept>

#include "core/seeded_random.h"

std::string Util::GetTwoDigits(int num) {
  if (num > 9) return std::to_string(num);
  return "0" + std::to_string(num);
}

float Util::EaseInOutBack(float start, float end, float value) {
  const float half = (end - start) / 2.0f;
  const float t = value * 2.0f;
  // The first half, for value below 0.5, dips behind the start: from 0 to 1 at value 0.25, t is
  // 0.5 and the result is about -0.1.
  if (t < 1.0f) return start + half * (t * t * (3.5949094f * t - 2.5949094f));
  const float u = t - 2.0f;
  return start + half * (u * u * (3.5949094f * u + 2.5949094f) + 2.0f);
}

std::int32_t Util::PicOne(const std::vector<std::int32_t>& list, platform::DateTime date) {
  if (list.empty()) return 0;
  const platform::CivilDate c = date.Civil();
  SeededRandom random(c.year * 10000 + c.month * 100 + c.day);
  return list[static_cast<std::size_t>(random.Next(0, static_cast<std::int32_t>(list.size())))];
}

std::int32_t Util::PicOne(std::int32_t N, platform::DateTime date) {
  if (N <= 0) throw std::invalid_argument("N must be greater than 0 (Parameter 'N')");
  // With N = 7 the remainders 0 to 6 become the picks 1 to 7.
  return static_cast<std::int32_t>(date.DaysSinceEpoch() % N) + 1;
}
