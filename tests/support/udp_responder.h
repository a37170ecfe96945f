// A scripted UDP peer on 127.0.0.1 (a free port): a thread answers each datagram with the bytes
// the test's function makes of it, or stays silent when the function gives none.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace testsupport {

class UdpResponder {
 public:
  using Reply = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> request)>;

  // Binds at once; port() is 0 when binding failed.
  explicit UdpResponder(Reply reply);
  ~UdpResponder();
  UdpResponder(const UdpResponder&) = delete;
  UdpResponder& operator=(const UdpResponder&) = delete;

  std::uint16_t port() const { return port_; }
  int RequestCount() const { return requests_.load(); }

 private:
  void Serve();

  Reply reply_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace testsupport
