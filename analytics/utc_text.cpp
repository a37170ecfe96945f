/*
 * Turns a clock reading into fixed-width UTC text by counting 100 ns ticks and splitting them into
 * a civil date and a time of day. The clock is one function shared by the process; while it is
 * empty, the system clock is read.
 */
#include "analytics/utc_text.h"

#include <fmt/format.h>

#include "platform/core/reset_hooks.h"
#include "platform/system/date_time.h"

namespace Velmora::Analytics {

namespace {

UtcClockFn& Clock() {
  static UtcClockFn clock;
  return clock;
}

}  // namespace

std::string FormatUtcRoundTrip(std::chrono::system_clock::time_point instant) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // Floor rounds towards the past on both sides of 1970: 50 ns before the epoch is tick -1, giving
  // 23:59:59.9999999 of the day before, where a plain cast would give 0.
  const std::int64_t sinceUnix = std::chrono::floor<Ticks>(instant.time_since_epoch()).count();
  const auto t = platform::DateTime::FromTicks(platform::DateTime::UnixEpochTicks + sinceUnix);
  const platform::CivilDate d = t.Civil();
  const std::int64_t ofDay = t.Ticks() % platform::DateTime::TicksPerDay;
  const std::int64_t seconds = ofDay / platform::DateTime::TicksPerSecond;
  // For 32707 seconds into the day this gives 09:05:07: 32707 / 3600 = 9, 545 % 60 = 5 and 32707 %
  // 60 = 7.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", d.year, d.month, d.day, seconds / 3600,
                     seconds / 60 % 60, seconds % 60, ofDay % platform::DateTime::TicksPerSecond);
}

std::string UtcNowText() {
  const UtcClockFn& clock = Clock();
  return FormatUtcRoundTrip(clock ? clock() : std::chrono::system_clock::now());
}

void SetUtcClock(UtcClockFn clock) { Clock() = std::move(clock); }

}  // namespace Velmora::Analytics

PLATFORM_RESET_HOOK([] { Velmora::Analytics::SetUtcClock({}); });
