// SNTP client packets (RFC 4330): the 48-byte client request and the checks a server's answer
// must pass before its transmit time is believed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/system/date_time.h"

// The outcome of reading an answer: the server's time, or why the answer was refused.
struct SntpReply {
  std::optional<platform::DateTime> time;  // UTC, to the millisecond
  std::string error;                        // empty when time is set
};

class SntpPacket {
 public:
  static constexpr std::size_t Size = 48;
  static constexpr std::uint16_t Port = 123;

  // Version 3, client mode, with `transmitTimestamp` (an NTP timestamp: seconds in the high 32
  // bits, fraction in the low 32) in the transmit field; the server echoes it as the originate
  // time, which ties its answer to this request. Everything else is zero.
  static std::array<std::uint8_t, Size> BuildRequest(std::uint64_t transmitTimestamp);
  // A fresh unpredictable, non-zero transmit timestamp for a request.
  static std::uint64_t NewRequestTimestamp();

  // Accepts only a server-mode answer to the request sent with `requestTransmit`: at least 48
  // bytes, leap indicator not 3 (clock unsynchronised), stratum 1 to 15, a non-zero transmit
  // time and an originate time equal to the request's transmit time.
  static SntpReply ReadReply(std::span<const std::uint8_t> bytes, std::uint64_t requestTransmit);

  // An NTP time as a UTC instant, truncated to the millisecond. Seconds with the top bit clear
  // belong to the era that starts in 2036 (RFC 4330, section 3).
  static platform::DateTime ToUtc(std::uint32_t seconds, std::uint32_t fraction);
};
