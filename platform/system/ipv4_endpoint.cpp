#include "platform/system/ipv4_endpoint.h"

#include <fmt/format.h>

namespace platform {

std::string Ipv4Address::ToString() const {
  return fmt::format("{}.{}.{}.{}", value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

}  // namespace platform
