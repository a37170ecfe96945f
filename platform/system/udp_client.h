// A UDP client socket: connect to one IPv4 endpoint, send a datagram, receive one reply with a
// time-out. Failures and time-outs are values. The socket closes when the client goes away.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/ipv4_endpoint.h"
#include "platform/system/net_result.h"

namespace platform {

struct UdpReceiveResult {
  NetResult result;                 ///< TimedOut when nothing came within the time-out
  std::vector<std::uint8_t> bytes;  ///< the datagram, cut to the size asked for
};

class UdpClient {
 public:
  explicit UdpClient(std::chrono::milliseconds receiveTimeout);
  ~UdpClient();
  UdpClient(const UdpClient&) = delete;
  UdpClient& operator=(const UdpClient&) = delete;

  // Fixes the peer: sends go to it and only its datagrams are received.
  NetResult Connect(const Ipv4Endpoint& peer);
  NetResult Send(std::span<const std::uint8_t> datagram);
  // One datagram of at most `maxBytes`, waiting at most the receive time-out.
  UdpReceiveResult Receive(std::size_t maxBytes);

 private:
  int fd_ = -1;
  int openError_ = 0;
  std::chrono::milliseconds timeout_;
};

}  // namespace platform
