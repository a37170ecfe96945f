// Feeds arbitrary answers to the SNTP reply check (the first 8 bytes are the request's transmit
// time): it may not crash, and an accepted answer must be one the rules accept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/sntp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t request = 0;
  for (int i = 0; i < 8; ++i) request = request << 8 | data[i];
  const std::span<const std::uint8_t> reply(data + 8, size - 8);
  const SntpReply r = SntpPacket::ReadReply(reply, request);
  if (r.time.has_value() == !r.error.empty()) std::abort();
  if (r.time) {
    // Accepted: a server's answer of full length that echoes our request.
    if (reply.size() < SntpPacket::Size || (reply[0] & 7) != 4) std::abort();
    std::uint64_t originate = 0;
    for (int i = 24; i < 32; ++i) originate = originate << 8 | reply[i];
    if (originate != request) std::abort();
  }
  return 0;
}
