#include "platform/system/local_time.h"

#include <ctime>

namespace platform {

namespace {

// The zone's offset from UTC in ticks at a UTC instant given in ticks.
std::int64_t OffsetAtUtcTicks(std::int64_t utcTicks) {
  std::int64_t secs = (utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  if (utcTicks < DateTime::UnixEpochTicks && (utcTicks - DateTime::UnixEpochTicks) % DateTime::TicksPerSecond != 0) --secs;
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return static_cast<std::int64_t>(tm.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime ToLocalTime(DateTime t) {
  if (t.Kind() != DateTimeKind::Utc) return t.WithKind(DateTimeKind::Local);
  tzset();
  return DateTime::FromTicks(t.Ticks() + OffsetAtUtcTicks(t.Ticks()), DateTimeKind::Local);
}

DateTime ToUniversalTime(DateTime t) {
  if (t.Kind() == DateTimeKind::Utc) return t;
  tzset();
  // The offset at the local time read as UTC, then the offset at the instant that gives; two
  // rounds settle every ordinary zone, including the days of a daylight-saving change.
  const std::int64_t local = t.Ticks();
  std::int64_t offset = OffsetAtUtcTicks(local);
  offset = OffsetAtUtcTicks(local - offset);
  return DateTime::FromTicks(local - offset, DateTimeKind::Utc);
}

}  // namespace platform
