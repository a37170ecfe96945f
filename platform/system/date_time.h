// A calendar instant as the phone's runtime stores it: 100-nanosecond ticks since 0001-01-01
// 00:00 plus a time-zone mark, packed in one 64-bit word (ticks in bits 0-61, the mark above).
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace platform {

// The time-zone mark of a DateTime. LocalAmbiguous is a local time in the repeated hour of a
// daylight-saving change; it reads as Local.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

struct CivilDate {
  std::int32_t year = 1;   // 1 to 9999
  std::int32_t month = 1;  // 1 to 12
  std::int32_t day = 1;    // 1 to 31
};

class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

  // The zero value: 0001-01-01 00:00, unspecified.
  constexpr DateTime() = default;
  // Ticks are clamped into 0..MaxTicks.
  static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // A date and time of day; fields out of range are clamped into the calendar.
  static DateTime FromCivil(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                            std::int32_t minute = 0, std::int32_t second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);
  // The stored 64-bit word, exactly as read (any mark, any tick count within 62 bits).
  static constexpr DateTime FromBinaryRaw(std::uint64_t word) { DateTime t; t.word_ = word; return t; }
  constexpr std::uint64_t ToBinaryRaw() const { return word_; }

  std::int64_t Ticks() const { return static_cast<std::int64_t>(word_ & TicksMask); }
  // Local for both local marks.
  DateTimeKind Kind() const;
  DateTimeKind RawKind() const { return static_cast<DateTimeKind>(word_ >> 62); }
  DateTime WithKind(DateTimeKind kind) const { return FromTicks(Ticks(), kind); }

  // 00:00 of the same date, same mark.
  DateTime Date() const;
  // Whole days since 0001-01-01.
  std::int64_t DaysSinceEpoch() const { return Ticks() / TicksPerDay; }
  CivilDate Civil() const;
  std::int32_t Year() const { return Civil().year; }
  std::int32_t Month() const { return Civil().month; }
  std::int32_t Day() const { return Civil().day; }
  // "yyyy-MM-dd HH:mm:ss.fffffff" in the invariant form, without the mark.
  std::string_view Format(char (&buffer)[32]) const;

  // Instants compare by ticks only: the zone mark is not part of equality or order.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks() == b.Ticks(); }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.Ticks() <=> b.Ticks(); }

 private:
  static constexpr std::uint64_t TicksMask = (std::uint64_t{1} << 62) - 1;
  std::uint64_t word_ = 0;
};

// Days since 0001-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int32_t year, std::int32_t month, std::int32_t day);
CivilDate CivilFromDays(std::int64_t days);

}  // namespace platform
