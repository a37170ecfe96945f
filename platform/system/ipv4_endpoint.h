// An IPv4 address and a UDP port.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct Ipv4Address {
  std::uint32_t value = 0;  ///< the address in host byte order (127.0.0.1 is 0x7F000001)

  static constexpr Ipv4Address Loopback() { return {0x7F000001u}; }
  std::string ToString() const;  ///< dotted form, "127.0.0.1"
  bool operator==(const Ipv4Address&) const = default;
};

struct Ipv4Endpoint {
  Ipv4Address address;
  std::uint16_t port = 0;  ///< host byte order
  bool operator==(const Ipv4Endpoint&) const = default;
};

}  // namespace platform
