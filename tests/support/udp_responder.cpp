/*
 * Binds a loopback UDP socket to a port the system picks, then answers datagrams on a background
 * thread until destruction. The constructor starts the thread last, once the socket and port are
 * set. reply_ runs on that thread, so anything it shares with the test needs synchronising.
 */
#include "tests/support/udp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

UdpResponder::UdpResponder(Reply reply) : reply_(std::move(reply)) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd_);
    // A failed bind leaves fd_ at -1, port_ at 0 and no thread, so the destructor has nothing to
    // undo.
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

UdpResponder::~UdpResponder() {
  stop_ = true;
  // Joined before the socket is closed, because Serve may still be polling fd_.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

void UdpResponder::Serve() {
  std::vector<std::uint8_t> buffer(65536);
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;  // short waits so that stopping is quick
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) continue;
    ++requests_;
    const auto answer = reply_(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
    if (answer)
      ::sendto(fd_, answer->data(), answer->size(), 0, reinterpret_cast<const sockaddr*>(&from), length);
  }
}

}  // namespace testsupport
