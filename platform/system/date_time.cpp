/*
 * Converts between calendar fields, day counts and a packed word of ticks and zone mark. FromCivil
 * clamps its fields, counts days with DaysFromCivil and ends in FromTicks, which sets the mark.
 * Reading goes the other way, from ticks to whole days to CivilFromDays. Day 0 is 0001-01-01 in
 * both directions.
 */
#include "platform/system/date_time.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int32_t DaysInMonth(std::int32_t y, std::int32_t m) {
  static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::int64_t DaysFromCivil(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Days before the year, then before the month, then the day of the month.
  const std::int64_t y = year - 1;
  // Full years give 365 days each plus their leap days: for 1970-01-01, y is 1969 and 718685 + 492
  // - 19 + 4 = 719162.
  std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  for (std::int32_t m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

CivilDate CivilFromDays(std::int64_t days) {
  // Shift to a March-based era calendar (Howard Hinnant's civil_from_days), from 0001-01-01.
  const std::int64_t z = days + 306;  // 0000-03-01 is day -306
  // An era is 400 years, or 146097 days. Day 719162 gives z 719468, era 4, doe 135080, yoe 369 and
  // doy 306.
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Months count from March, so mp 10 is January and belongs to the next civil year: 369 + 1600 +
  // 1 = 1970.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return CivilDate{static_cast<std::int32_t>(y), static_cast<std::int32_t>(m), static_cast<std::int32_t>(d)};
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  ticks = std::clamp<std::int64_t>(ticks, 0, MaxTicks);
  // MaxTicks is below 2^62, so clamped ticks never reach the two mark bits.
  return FromBinaryRaw(static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62));
}

DateTime DateTime::FromCivil(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                             std::int32_t minute, std::int32_t second, DateTimeKind kind) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // The day's limit needs the clamped year and month: 2023-02-31 becomes 2023-02-28.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  const std::int64_t secs = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return FromTicks(secs * TicksPerSecond, kind);
}

DateTimeKind DateTime::Kind() const {
  const DateTimeKind k = RawKind();
  return k == DateTimeKind::LocalAmbiguous ? DateTimeKind::Local : k;
}

// RawKind, unlike Kind, keeps the LocalAmbiguous mark.
DateTime DateTime::Date() const { return FromTicks(Ticks() - Ticks() % TicksPerDay, RawKind()); }

CivilDate DateTime::Civil() const { return CivilFromDays(DaysSinceEpoch()); }

std::string_view DateTime::Format(char (&buffer)[32]) const {
  const CivilDate c = Civil();
  const std::int64_t inDay = Ticks() % TicksPerDay;
  const std::int64_t secs = inDay / TicksPerSecond;
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%07lld", c.year, c.month, c.day,
                              static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                              static_cast<long long>(inDay % TicksPerSecond));
  // The view points into `buffer`, so it is valid only while that lives unchanged.
  return std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace platform
