// The outcome of a network call, reported as a value: a status and the error text.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class NetStatus : std::uint8_t {
  Ok,
  TimedOut,       ///< nothing arrived within the receive time-out
  HostNotFound,   ///< the name does not resolve
  NoIpv4Address,  ///< the name resolves, but to no IPv4 address
  SocketError,    ///< the socket could not be made or connected
  SendFailed,
  ReceiveFailed,  ///< includes a refused port reported by the network
};

struct NetResult {
  NetStatus status = NetStatus::Ok;
  std::string message;  ///< what went wrong, for logs; empty when Ok

  bool ok() const { return status == NetStatus::Ok; }
  static NetResult Ok() { return {}; }
  static NetResult Error(NetStatus status, std::string message) { return {status, std::move(message)}; }
};

}  // namespace platform
