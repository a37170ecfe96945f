/*
 * Sends UDP requests to servers on the loopback address, checks the replies, time-outs and errors,
 * and then resolves host names. Exchange uses a fresh client to connect, send one request and wait
 * for one reply. The tests around it start a server, take its port and judge the result that comes
 * back. Failures arrive as values carrying a status and a message.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/system/host_lookup.h"
#include "platform/system/udp_client.h"
#include "tests/support/chrony_server.h"
#include "tests/support/udp_responder.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

std::array<std::uint8_t, 48> SntpRequest() {
  std::array<std::uint8_t, 48> request{};
  // 0x1B is binary 00 011 011: no leap warning, version 3, mode 3. The other 47 bytes stay zero.
  request[0] = 0x1B;  // version 3, client
  return request;
}

// Reads b[at] to b[at + 3] without a bounds check, so callers must check the size first. Each byte
// is widened to 32 unsigned bits before the shift; as a promoted int, a top byte of 0x80 or more
// would reach the sign bit. Bytes 00 00 01 02 give 258.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

UdpReceiveResult Exchange(std::uint16_t port, std::span<const std::uint8_t> request, std::chrono::milliseconds timeout,
                          std::size_t maxBytes = 512) {
  UdpClient client(timeout);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_TRUE(client.Connect({Ipv4Address::Loopback(), port}).ok());
  EXPECT_TRUE(client.Send(request).ok());
  return client.Receive(maxBytes);
}

TEST(ChronyServer, AnswersAnSntpRequestInServerModeWithTheCurrentTime) {
  testsupport::ChronyServer server;
  ASSERT_TRUE(server.Start()) << server.error();
  const auto reply = Exchange(server.port(), SntpRequest(), 3000ms);
  ASSERT_TRUE(reply.result.ok()) << reply.result.message;
  ASSERT_EQ(reply.bytes.size(), 48u);
  // The mode is the low three bits of the first byte, and 4 means server; the version bits above
  // are masked off.
  EXPECT_EQ(reply.bytes[0] & 0x7, 4) << "mode";
  EXPECT_EQ(reply.bytes[1], 8) << "stratum";
  // chronyd serves the system clock untouched: its transmit time is the clock's.
  constexpr std::int64_t kNtpToUnix = 2208988800;
  // The seconds of the transmit time start at byte 40 and count from 1900, so the offset moves
  // them to the Unix epoch of 1970. Signed 64-bit arithmetic lets the difference below go
  // negative.
  const std::int64_t served = std::int64_t{BigEndian32(reply.bytes, 40)} - kNtpToUnix;
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::abs(served - now), 5);
}

TEST(ChronyServer, IsGoneAfterStop) {
  testsupport::ChronyServer server;
  ASSERT_TRUE(server.Start()) << server.error();
  const auto port = server.port();
  server.Stop();
  const auto reply = Exchange(port, SntpRequest(), 300ms);
  EXPECT_FALSE(reply.result.ok());
}

TEST(UdpResponder, RepliesWithTheScriptedBytes) {
  testsupport::UdpResponder responder([](std::span<const std::uint8_t> request) {
    std::vector<std::uint8_t> reply(request.begin(), request.end());
    // Cuts the 48 echoed bytes to 10. The client must hand over such a datagram as it came,
    // leaving judgement of its content to the caller.
    reply.resize(10);  // a short, malformed answer
    reply[0] = 0x1C;
    return std::optional(reply);
  });
  ASSERT_NE(responder.port(), 0);
  const auto reply = Exchange(responder.port(), SntpRequest(), 3000ms);
  ASSERT_TRUE(reply.result.ok()) << reply.result.message;
  EXPECT_EQ(reply.bytes.size(), 10u);
  EXPECT_EQ(reply.bytes[0], 0x1C);
  EXPECT_EQ(responder.RequestCount(), 1);
}

TEST(UdpClient, ReceiveIsCutToTheSizeAskedFor) {
  testsupport::UdpResponder responder(
      [](std::span<const std::uint8_t>) { return std::optional(std::vector<std::uint8_t>(100, 0xAB)); });
  // The reply has 100 bytes and the limit is 48: the rest is dropped and the result still counts
  // as a success.
  const auto reply = Exchange(responder.port(), SntpRequest(), 3000ms, 48);
  ASSERT_TRUE(reply.result.ok());
  EXPECT_EQ(reply.bytes.size(), 48u);
}

TEST(UdpClient, SilentPeerTimesOutWithinTheTimeOut) {
  // Returning nullopt makes the responder take the request but send nothing. The count of 1 at the
  // end proves that the request arrived, so the wait failed for want of an answer.
  testsupport::UdpResponder responder([](std::span<const std::uint8_t>) { return std::nullopt; });
  const auto start = std::chrono::steady_clock::now();
  const auto reply = Exchange(responder.port(), SntpRequest(), 200ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(reply.result.status, NetStatus::TimedOut);
  EXPECT_FALSE(reply.result.message.empty());
  // The wait may end up to 10 ms short of the 200 ms asked for, and the loose upper bound leaves
  // room for a slow machine.
  EXPECT_GE(took, 190ms);
  EXPECT_LT(took, 2s);
  EXPECT_EQ(responder.RequestCount(), 1);
}

TEST(UdpClient, ClosedPortIsAnErrorValue) {
  std::uint16_t port;
  {
    // The responder lives just long enough to supply a port number; it is gone at the closing
    // brace, so the request below meets no listener.
    testsupport::UdpResponder gone([](std::span<const std::uint8_t>) { return std::nullopt; });
    port = gone.port();
  }
  const auto reply = Exchange(port, SntpRequest(), 1000ms);
  EXPECT_FALSE(reply.result.ok());
  EXPECT_FALSE(reply.result.message.empty());
}

TEST(HostLookup, ResolvesToTheFirstIpv4Address) {
  struct Case {
    const char* host;
    NetStatus status;
  };
  // The .invalid domain is reserved and never resolves. An address in dotted form counts as a host
  // and yields itself, while an empty name is an error rather than the local machine.
  const Case cases[] = {{"localhost", NetStatus::Ok},
                        {"127.0.0.1", NetStatus::Ok},
                        {"no-such-host.invalid", NetStatus::HostNotFound},
                        {"", NetStatus::HostNotFound}};
  for (const auto& c : cases) {
    const auto found = LookupHostIpv4(c.host);
    EXPECT_EQ(found.result.status, c.status) << c.host << ": " << found.result.message;
    if (c.status == NetStatus::Ok) {
      EXPECT_EQ(found.address.ToString(), "127.0.0.1");
    } else {
      EXPECT_FALSE(found.result.message.empty());
    }
  }
}

}  // namespace
