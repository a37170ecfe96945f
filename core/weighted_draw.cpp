/*
 * Picks a row's number with the help of a weight column, and reports how much of the weight a
 * grade holds. Total validates and sums the column; Draw does not check the weights again, so it
 * relies on being given the total of that same column.
 */
#include "core/weighted_draw.h"

#include <fmt/format.h>

#include "core/table_random.h"
#include "platform/core/log.h"

TableResult<int32_t> WeightedDraw::Total(const DataWrapper& data, std::string_view column) {
  const auto& weights = data.GetFullIntData(column);
  // 64 bits wide, so a sum beyond INT32_MAX can be seen and reported instead of overflowing.
  int64_t total = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    // Errors count rows from 1, so index 0 is reported as row 1.
    if (weights[i] < 0)
      return TableError{data.table(), std::string(column), static_cast<int32_t>(i + 1),
                        fmt::format("negative weight {}", weights[i])};
    total += weights[i];
    if (total > INT32_MAX)
      return TableError{data.table(), std::string(column), static_cast<int32_t>(i + 1), "the weights add up beyond 2147483647"};
  }
  return static_cast<int32_t>(total);
}

int32_t WeightedDraw::Draw(const DataWrapper& data, std::string_view column, int32_t total) {
  const auto& numbers = data.GetAllNumbers();
  const auto& weights = data.GetFullIntData(column);
  // The roll excludes its upper end, so a total of 1 would leave the empty range [1, 1).
  if (total < 2 || numbers.empty()) {
    platform::Log::Error("{}: column \"{}\": the weights total {}, too little to draw from", data.table(), column, total);
    return -1;
  }
  int32_t r = TableRandom::Range(1, total);
  for (size_t i = 0; i < weights.size() && i < numbers.size(); ++i) {
    // With weights 3 and 2 the roll is 1 to 4: 1 and 2 drop below 0 at the first row, 3 and 4 at
    // the second. A row of weight 0 leaves r as it was and is not picked.
    r -= weights[i];
    if (r < 0) return numbers[i];
  }
  // Only a roll outside [1, total) gets here.
  return numbers.back();
}

int32_t WeightedDraw::GradeShare(const DataWrapper& data, std::string_view column, int32_t grade) {
  const auto& weights = data.GetFullIntData(column);
  const auto& grades = data.GetFullIntData("Grade");
  int64_t all = 0;
  int64_t part = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    all += weights[i];
    if (i < grades.size() && grades[i] == grade) part += weights[i];
  }
  if (all == 0) return 0;
  // The division cuts the fraction off, so 1 of 3 gives 33 and the shares of several grades may
  // add up to less than 100.
  return static_cast<int32_t>(part * 100 / all);
}
