/*
 * Builds the time request and turns a checked answer into a UTC instant. A caller takes a value
 * from NewRequestTimestamp, sends it through BuildRequest and passes the same value to ReadReply,
 * which compares it with the answer's originate field before ToUtc converts the transmit time.
 * Numbers in the packet are big-endian.
 */
#include "core/sntp_packet.h"

#include <random>

namespace {

std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

std::uint64_t BigEndian64(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint64_t{BigEndian32(b, at)} << 32) | BigEndian32(b, at + 4);
}

constexpr std::size_t kOriginateAt = 24;
constexpr std::size_t kTransmitAt = 40;

}  // namespace

std::array<std::uint8_t, SntpPacket::Size> SntpPacket::BuildRequest(std::uint64_t transmitTimestamp) {
  std::array<std::uint8_t, Size> request{};
  request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
  for (int i = 0; i < 8; ++i) request[kTransmitAt + i] = static_cast<std::uint8_t>(transmitTimestamp >> (56 - 8 * i));
  return request;
}

std::uint64_t SntpPacket::NewRequestTimestamp() {
  std::random_device device;
  // Zero is drawn again, because an answer with an unfilled originate field would match it.
  std::uint64_t t = 0;
  while (t == 0) t = (std::uint64_t{device()} << 32) | device();
  return t;
}

SntpReply SntpPacket::ReadReply(std::span<const std::uint8_t> bytes, std::uint64_t requestTransmit) {
  // The size check comes first because the reads below index the span without bounds checks.
  if (bytes.size() < Size) return {std::nullopt, "short reply of " + std::to_string(bytes.size()) + " bytes"};
  const int leap = bytes[0] >> 6;
  const int mode = bytes[0] & 0x7;
  const int stratum = bytes[1];
  if (mode != 4) return {std::nullopt, "not a server reply (mode " + std::to_string(mode) + ")"};
  if (leap == 3) return {std::nullopt, "server clock not synchronised (leap indicator 3)"};
  if (stratum < 1 || stratum > 15) return {std::nullopt, "unusable stratum " + std::to_string(stratum)};
  if (BigEndian64(bytes, kOriginateAt) != requestTransmit)
    return {std::nullopt, "reply does not answer our request (originate time differs)"};
  const std::uint32_t seconds = BigEndian32(bytes, kTransmitAt);
  const std::uint32_t fraction = BigEndian32(bytes, kTransmitAt + 4);
  if (seconds == 0 && fraction == 0) return {std::nullopt, "zero transmit time"};
  return {ToUtc(seconds, fraction), {}};
}

platform::DateTime SntpPacket::ToUtc(std::uint32_t seconds, std::uint32_t fraction) {
  using platform::DateTime;
  std::uint64_t wholeSeconds = seconds;
  // Seconds 0, for example, counts as 2^32 and lands in 2036 instead of 1900.
  if ((seconds & 0x80000000u) == 0) wholeSeconds += std::uint64_t{1} << 32;  // 2036-02-07 06:28:16 on
  // Multiplying before the shift keeps the precision: a fraction of 0x80000000 gives 500 ms. The
  // product needs 64 bits.
  const std::uint64_t milliseconds = wholeSeconds * 1000 + ((std::uint64_t{fraction} * 1000) >> 32);
  static const std::int64_t kNtpEpochTicks = platform::DaysFromCivil(1900, 1, 1) * DateTime::TicksPerDay;
  // One tick is 100 nanoseconds, hence 10,000 per millisecond.
  return DateTime::FromTicks(kNtpEpochTicks + static_cast<std::int64_t>(milliseconds) * 10'000,
                             platform::DateTimeKind::Utc);
}
