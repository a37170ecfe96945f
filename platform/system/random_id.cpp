/*
 * Draws 16 bytes from the kernel's generator and writes them as hex text, high nibble first. If
 * the kernel fails, the C++ random device fills the whole array anew, overwriting a partial fill.
 */
#include "platform/system/random_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/core/log.h"

namespace platform {

namespace {

// Fills `bytes` from the kernel's generator; false when it cannot answer.
bool SystemRandom(std::array<std::uint8_t, 16>& bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    // The call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what it has.
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string NewRandomId128Hex() {
  std::array<std::uint8_t, 16> bytes{};
  if (!SystemRandom(bytes)) {
    Log::Warning("The system's random source did not answer (errno {}); the id comes from the C++ random device",
                 errno);
    std::random_device device;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      const std::uint32_t v = device();
      // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
      for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace platform
