// The UTC time as documents store it: ISO 8601 round-trip text with seven fractional digits and
// "Z" (2025-01-31T09:05:07.1234567Z), read from a replaceable clock (the system clock by default).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace Velmora::Analytics {

using UtcClockFn = std::function<std::chrono::system_clock::time_point()>;

// The instant as round-trip text (truncated to 100 ns).
std::string FormatUtcRoundTrip(std::chrono::system_clock::time_point instant);
// The current UTC time as round-trip text, read from the clock in use.
std::string UtcNowText();
// Replaces the clock; an empty function goes back to the system clock.
void SetUtcClock(UtcClockFn clock);

}  // namespace Velmora::Analytics
