/*
 * Sends and receives single datagrams on one IPv4 socket and returns socket failures as results.
 * The constructor opens the socket; if that fails, Connect, Send and Receive report the saved
 * error and go no further. Connect has to succeed before Send, which passes no address of its own.
 */
#include "platform/system/udp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

std::string ErrnoText(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace

UdpClient::UdpClient(std::chrono::milliseconds receiveTimeout) : timeout_(receiveTimeout) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Kept now because a constructor returns no result and later system calls may overwrite errno.
  if (fd_ < 0) openError_ = errno;
}

UdpClient::~UdpClient() {
  if (fd_ >= 0) ::close(fd_);
}

NetResult UdpClient::Connect(const Ipv4Endpoint& peer) {
  if (fd_ < 0) return NetResult::Error(NetStatus::SocketError, ErrnoText("socket", openError_));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(peer.port);
  address.sin_addr.s_addr = htonl(peer.address.value);
  // For a datagram socket this sends nothing, so Ok does not show that the peer exists.
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return NetResult::Error(NetStatus::SocketError, ErrnoText("connect", errno));
  return NetResult::Ok();
}

NetResult UdpClient::Send(std::span<const std::uint8_t> datagram) {
  if (fd_ < 0) return NetResult::Error(NetStatus::SocketError, ErrnoText("socket", openError_));
  ssize_t sent;
  do {
    sent = ::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return NetResult::Error(NetStatus::SendFailed, ErrnoText("send", errno));
  if (static_cast<std::size_t>(sent) != datagram.size())
    return NetResult::Error(NetStatus::SendFailed, "send: datagram cut short");
  return NetResult::Ok();
}

UdpReceiveResult UdpClient::Receive(std::size_t maxBytes) {
  if (fd_ < 0) return {NetResult::Error(NetStatus::SocketError, ErrnoText("socket", openError_)), {}};
  using Clock = std::chrono::steady_clock;
  // One fixed deadline: a retry after a signal or an empty wake-up uses the time left instead of
  // starting the wait again.
  const auto deadline = Clock::now() + timeout_;
  for (;;) {
    // Rounded up, so 0.4 ms left still waits 1 ms rather than ending early as 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return {NetResult::Error(NetStatus::ReceiveFailed, ErrnoText("poll", errno)), {}};
    }
    if (ready == 0) break;
    std::vector<std::uint8_t> bytes(maxBytes);
    // Readiness can prove false, as when a datagram is dropped for a bad checksum. Without
    // MSG_DONTWAIT the call could then block past the deadline.
    const ssize_t got = ::recv(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return {NetResult::Error(NetStatus::ReceiveFailed, ErrnoText("recv", errno)), {}};
    }
    // An empty datagram gives 0 here and is an Ok result with no bytes.
    bytes.resize(static_cast<std::size_t>(got));
    return {NetResult::Ok(), std::move(bytes)};
  }
  return {NetResult::Error(NetStatus::TimedOut, "receive timed out after " + std::to_string(timeout_.count()) + " ms"),
          {}};
}

}  // namespace platform
