// The network-time client: the SNTP packets and their checks, and the real NetTimeChecker in a
// headless world against a real NTP server (chronyd) and scripted loopback peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/net_time_checker.h"
#include "core/sntp_packet.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/core/profile_fixture.h"
#include "tests/support/chrony_server.h"
#include "tests/support/headless_world.h"
#include "tests/support/test_seam.h"
#include "tests/support/udp_responder.h"

using namespace std::chrono_literals;
using platform::DateTime;
using platform::DateTimeKind;

namespace {

// Follows a network time exchange from packet bytes to the day held in the save. The packet tests
// call SntpPacket directly, while the NetTime tests point the checker at a loopback port, step
// frames, then read the outcome from the log, the peer's request count and the save. Answer builds
// the scripted replies for both, so a case damages just the field it is about. Frames advance game
// time while peers and receive timeouts run in real time, so StepUntil mixes stepping with short
// sleeps. The server override and the timeout are static settings, put in place before the
// checker's first frame.
std::uint32_t NtpSeconds(int year, int month, int day, int hour) {
  const std::int64_t days = platform::DaysFromCivil(year, month, day) - platform::DaysFromCivil(1900, 1, 1);
  return static_cast<std::uint32_t>(days * 86400 + hour * 3600);
}

// Writes the value in network byte order, highest byte first: 0x01020304 becomes 01 02 03 04. The
// buffer must already reach at + 4, since nothing here grows it.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A sound server answer to `request`: server mode, stratum 2, the request's transmit time as the
// originate time, transmitting 2026-03-30 12:00 UTC. `spoil` then damages it.
std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request,
                                 const std::function<void(std::vector<std::uint8_t>&)>& spoil = {}) {
  std::vector<std::uint8_t> reply(48, 0);
  reply[0] = 0x1C;  // leap 0, version 3, mode 4
  reply[1] = 2;
  // Bytes 40 to 47 of the request are its transmit time and bytes 24 to 31 of the reply the
  // originate time. A request under 48 bytes leaves the originate time zero instead of being read
  // past its end.
  if (request.size() >= 48) std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
  // Only the seconds are written. The fraction in bytes 44 to 47 stays zero, so the answer reads
  // as exactly 12:00:00 and tests can compare for equality.
  Put32(reply, 40, NtpSeconds(2026, 3, 30, 12));
  // Runs last, so a case can overwrite a finished field or change the length of the whole reply.
  // An empty function leaves the reply as built.
  if (spoil) spoil(reply);
  return reply;
}

// ---- Packets.

TEST(SntpPacket, TheRequestIsAVersionThreeClientPacketCarryingItsTransmitTime) {
  // Eight different bytes make the byte order visible: the top byte 0x01 has to land at offset 40
  // and the bottom byte 0x08 at offset 47.
  const auto request = SntpPacket::BuildRequest(0x0102030405060708ull);
  // 0x1B is 00 011 011 in binary: leap 0, version 3, mode 3 for a client.
  EXPECT_EQ(request[0], 0x1B);
  EXPECT_TRUE(std::all_of(request.begin() + 1, request.begin() + 40, [](auto b) { return b == 0; }));
  EXPECT_EQ(request[40], 0x01);
  EXPECT_EQ(request[47], 0x08);
  EXPECT_NE(SntpPacket::NewRequestTimestamp(), 0u);
  // Two stamps in a row must differ, because the originate check tells the answer to one request
  // from the answer to another by this value alone.
  EXPECT_NE(SntpPacket::NewRequestTimestamp(), SntpPacket::NewRequestTimestamp());
}

TEST(SntpPacket, TransmitTimesReadInTheirEra) {
  struct Case {
    std::uint32_t seconds, fraction;
    DateTime expected;
  };
  const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
    return DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Utc);
  };
  // The top bit of the seconds picks the era. From 0x80000000 up they count from 1900, and below
  // that from 2036-02-07 06:28:16, so 1000 seconds, or 16 min 40 s, reads as 06:44:56. A fraction
  // of 0x80000000 is half a second, which is 5,000,000 ticks of 100 ns.
  const Case cases[] = {
      {3983472000u, 0x80000000u, DateTime::FromTicks(utc(2026, 3, 26, 0, 0, 0).Ticks() + 5'000'000, DateTimeKind::Utc)},
      {0x80000000u, 0, utc(1968, 1, 20, 3, 14, 8)},
      {0xFFFFFFFFu, 0, utc(2036, 2, 7, 6, 28, 15)},
      {0, 0, utc(2036, 2, 7, 6, 28, 16)},  // the seconds wrap: the next era
      {1000, 0, utc(2036, 2, 7, 6, 44, 56)},
  };
  for (const Case& c : cases) {
    const DateTime t = SntpPacket::ToUtc(c.seconds, c.fraction);
    EXPECT_EQ(t, c.expected) << c.seconds;
    EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  }
}

TEST(SntpPacket, OnlyAServerAnswerToOurRequestIsBelieved) {
  const std::uint64_t stamp = 0xDEADBEEF01234567ull;
  const auto request = SntpPacket::BuildRequest(stamp);
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* error;  // empty: accepted
  };
  // The first byte packs leap, version and mode: 0xDC is 11 011 100, so leap 3 in an otherwise
  // good server answer, and 0x1D ends in 101, mode 5. Flipping one bit of byte 31 shows that the
  // stamp is compared down to its last bit, and 47 bytes is one short of the 48-byte header.
  const Case cases[] = {
      {"sound", nullptr, ""},
      {"longer, with extension fields", [](auto& r) { r.resize(68, 0); }, ""},
      {"client mode", [](auto& r) { r[0] = 0x1B; }, "mode 3"},
      {"broadcast mode", [](auto& r) { r[0] = 0x1D; }, "mode 5"},
      {"leap indicator 3", [](auto& r) { r[0] = 0xDC; }, "leap indicator 3"},
      {"stratum 0", [](auto& r) { r[1] = 0; }, "stratum 0"},
      {"stratum 16", [](auto& r) { r[1] = 16; }, "stratum 16"},
      {"zero transmit", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, "zero transmit"},
      {"wrong originate", [](auto& r) { r[31] ^= 1; }, "originate"},
      {"short", [](auto& r) { r.resize(47); }, "short reply of 47 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SntpReply read = SntpPacket::ReadReply(Answer(request, c.spoil), stamp);
    if (*c.error == '\0') {
      // Has to be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(read.time) << read.error;
      EXPECT_EQ(*read.time, DateTime::FromCivil(2026, 3, 30, 12, 0, 0, DateTimeKind::Utc));
    } else {
      EXPECT_FALSE(read.time);
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
  }
}

TEST(NetTimeChecker, ADayOffsetMovesTheTimeByWholeDays) {
  const DateTime t = DateTime::FromCivil(2026, 3, 26, 10, 0, 0, DateTimeKind::Utc);
  // Only the date moves: 26 March plus 1 is the 27th and minus 2 is the 24th, both still at 10:00
  // UTC.
  EXPECT_EQ(NetTimeChecker::ApplyDayOffset(t, 1), DateTime::FromCivil(2026, 3, 27, 10, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(NetTimeChecker::ApplyDayOffset(t, -2), DateTime::FromCivil(2026, 3, 24, 10, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(NetTimeChecker::ApplyDayOffset(t, 1).Kind(), DateTimeKind::Utc);
}

// ---- The component.

TEST(NetTimeChecker, ServerListComesFromTheOverrideThenTheEnvironmentThenTheComponent) {
  const std::vector<std::string> builtIn{"a.example", "b.example"};
  const char* saved = std::getenv("LINKBATTLE_NTP_SERVERS");
  // Copied into a string because the pointer from getenv may no longer be valid once the variable
  // is changed below.
  const std::string keep = saved ? saved : "";
  unsetenv("LINKBATTLE_NTP_SERVERS");
  EXPECT_EQ(NetTimeChecker::ActiveServers(builtIn), builtIn);
  // The list is split at commas and the blank entry between the two commas is dropped, which
  // leaves two servers.
  setenv("LINKBATTLE_NTP_SERVERS", "127.0.0.1:1123,,localhost", 1);
  EXPECT_EQ(NetTimeChecker::ActiveServers(builtIn), (std::vector<std::string>{"127.0.0.1:1123", "localhost"}));
  // The variable is still set here, so this shows that the override wins over it.
  NetTimeChecker::SetServerOverride({"10.0.0.1"});
  EXPECT_EQ(NetTimeChecker::ActiveServers(builtIn), (std::vector<std::string>{"10.0.0.1"}));
  if (saved) setenv("LINKBATTLE_NTP_SERVERS", keep.c_str(), 1);
  else unsetenv("LINKBATTLE_NTP_SERVERS");
}

class NetTime : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    NetTimeChecker::SetReceiveTimeout(200ms);
    LoadPlayerTables();
    SaveDataObject::SetDataPathFileName(dataDir().string(), "Save.dat");
    SaveDataObject::InitNewSaveDataObject();
    writesBefore_ = TestSeam::SaveCount();
  }

  NetTimeChecker* AddChecker() {
    return platform::Object::Create("NetTimeChecker")->AddComponent<NetTimeChecker>();
  }
  // Steps frames (a tenth of a second of game time each round) until `done`, waiting a little
  // real time between rounds for the worker; false when `limit` of real time runs out.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step(6);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  int Errors() const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.level == platform::LogLevel::Error;
    return n;
  }
  bool Applied() const { return log->Contains("Adjusted Time(i="); }
  int Writes() const { return static_cast<int>(TestSeam::SaveCount() - writesBefore_); }
  DateTime Day() const { return SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime); }
  static std::string Local(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

  // With the zone held at UTC the local calendar day equals the UTC day, so the expected dates do
  // not depend on the machine's zone.
  ScopedTimeZone zone_{"UTC0"};
  std::int64_t writesBefore_ = 0;
};

TEST_F(NetTime, TakesTheDayFromARealNtpServer) {
  testsupport::ChronyServer server;
  ASSERT_TRUE(server.Start()) << server.error();
  NetTimeChecker::SetServerOverride({Local(server.port())});
  NetTimeChecker::SetReceiveTimeout(NetTimeChecker::DefaultReceiveTimeout);
  AddChecker();
  // Waiting for either outcome lets a failed exchange end the wait at once instead of using up the
  // ten seconds.
  ASSERT_TRUE(StepUntil([&] { return Applied() || Errors() > 0; })) << server.LogText();
  ASSERT_EQ(Errors(), 0) << log->Lines().back().text;

  // chronyd serves the machine's clock; the save holds it plus the default offset of one day.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // One microsecond is ten ticks of 100 ns, hence the factor of 10.
  const std::int64_t nowTicks = DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
  const std::int64_t stored = SaveDataObject::data->latestTime.Ticks();
  // Five seconds either way allow for the time between the server's answer and the clock reading
  // above.
  EXPECT_LE(std::llabs(stored - (nowTicks + DateTime::TicksPerDay)), 5 * DateTime::TicksPerSecond);
  EXPECT_EQ(Day(), SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime));
  EXPECT_TRUE(log->Contains(Local(server.port()) + "]NTP Time: "));
  EXPECT_EQ(Writes(), 1);
}

TEST_F(NetTime, ABadAnswerIsAFailedExchangeAndTheDayStays) {
  struct Case {
    const char* name;
    std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)> reply;
    const char* logged;
  };
  using Bytes = std::optional<std::vector<std::uint8_t>>;
  // The damage is captured by copy, because the returned function outlives this call and runs
  // later, when the peer gets a request.
  const auto spoilt = [](std::function<void(std::vector<std::uint8_t>&)> spoil) {
    return [spoil](std::span<const std::uint8_t> req) { return Bytes(Answer(req, spoil)); };
  };
  // The empty optional stands for a peer that sends nothing. The late peer sleeps 400 ms, twice
  // the fixture's timeout, so its well-formed answer arrives after the checker has given up.
  const Case cases[] = {
      {"wrong mode", spoilt([](auto& r) { r[0] = 0x1B; }), "mode 3"},
      {"leap indicator 3", spoilt([](auto& r) { r[0] = 0xDC; }), "leap indicator 3"},
      {"stratum 0", spoilt([](auto& r) { r[1] = 0; }), "stratum 0"},
      {"stratum 16", spoilt([](auto& r) { r[1] = 16; }), "stratum 16"},
      {"zero transmit", spoilt([](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }), "zero transmit"},
      {"spoofed originate", spoilt([](auto& r) { std::fill(r.begin() + 24, r.begin() + 32, 0); }), "originate"},
      {"short datagram", spoilt([](auto& r) { r.resize(20); }), "short reply"},
      {"silence", [](std::span<const std::uint8_t>) { return Bytes(); }, "timed out after 200 ms"},
      {"late answer",
       [](std::span<const std::uint8_t> req) {
         std::this_thread::sleep_for(400ms);
         return Bytes(Answer(req));
       },
       "timed out after 200 ms"},
  };
  const DateTime day = Day();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own peer, so the request count starts at zero and the late answer of one
    // case cannot be taken for the next one's.
    testsupport::UdpResponder peer(c.reply);
    ASSERT_NE(peer.port(), 0);
    NetTimeChecker::SetServerOverride({Local(peer.port())});
    log->Clear();
    NetTimeChecker* checker = AddChecker();
    ASSERT_TRUE(StepUntil([&] { return Errors() > 0 || Applied(); }));
    EXPECT_FALSE(Applied());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, Local(peer.port()) + "]\t"));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, c.logged)) << log->Lines().back().text;
    // With a single server in the list, a failure ends the routine: the same server is not asked a
    // second time.
    EXPECT_EQ(peer.RequestCount(), 1);
    EXPECT_EQ(Day(), day);
    EXPECT_EQ(Writes(), 0);
    // The old checker goes, and a frame runs, before the next case adds its own, so two checkers
    // do not write to one log.
    platform::Object::Destroy(checker->object());
    Step();
  }
}

TEST_F(NetTime, ASoundScriptedAnswerMovesTheDayWithTheOffset) {
  testsupport::UdpResponder peer([](std::span<const std::uint8_t> req) { return std::optional(Answer(req)); });
  NetTimeChecker::SetServerOverride({Local(peer.port())});
  AddChecker()->dateOffsetDays = 2;
  ASSERT_TRUE(StepUntil([&] { return Applied() || Errors() > 0; }));
  EXPECT_EQ(Errors(), 0);
  // 30 March plus two days is 1 April, so the offset also has to carry over the end of the month.
  EXPECT_EQ(Day(), DateTime::FromCivil(2026, 4, 1));
  EXPECT_TRUE(log->Contains(Local(peer.port()) + "]NTP Time: 2026-03-30 12:00:00"));
  EXPECT_TRUE(log->Contains("Adjusted Time(i=2): 2026-04-01 12:00:00\tdate : 04/01/2026 00:00:00"));
  EXPECT_EQ(Writes(), 1);
}

TEST_F(NetTime, ServersAreTriedInTurnFromTheRandomStart) {
  // Four peers that fail fast, except the one the test makes good.
  std::vector<std::unique_ptr<testsupport::UdpResponder>> peers;
  std::vector<std::string> names;
  // Captured by reference in all four peers, so a case can change which one answers well without
  // rebuilding them. Stratum 0 is refused on arrival, which is much quicker than waiting out a
  // silent peer.
  int good = -1;
  for (int i = 0; i < 4; ++i) {
    peers.push_back(std::make_unique<testsupport::UdpResponder>([i, &good](std::span<const std::uint8_t> req) {
      return std::optional(Answer(req, [&](auto& r) {
        if (i != good) r[1] = 0;
      }));
    }));
    names.push_back(Local(peers.back()->port()));
  }
  NetTimeChecker::SetServerOverride(names);
  std::uint32_t seed = 1;
  // Searching for the seed avoids tying the test to the generator's output. Starting again from
  // that seed just before AddChecker makes the checker's own draw give 2, so the order wraps as 2,
  // 3, 0, 1.
  for (;; ++seed) {  // a seed whose first draw starts at the third server
    platform::Random::InitState(seed);
    if (platform::Random::Range(0, 4) == 2) break;
  }

  struct Case {
    int good;                    // -1: all four fail
    std::vector<int> expected;   // the servers asked, in order
  };
  const Case cases[] = {{-1, {2, 3, 0, 1}}, {0, {2, 3, 0}}, {2, {2}}};
  for (const Case& c : cases) {
    good = c.good;
    log->Clear();
    std::vector<int> before;
    // The peers live through all the cases and their counts keep growing, so each case compares
    // against the counts at its start.
    for (auto& p : peers) before.push_back(p->RequestCount());
    platform::Random::InitState(seed);
    NetTimeChecker* checker = AddChecker();
    // A good server ends the list without an error: {2, 3, 0} with server 0 good means two
    // failures, and {2} with server 2 good means none. With none expected the error count matches
    // at once, so the wait below also needs Applied.
    const int failures = static_cast<int>(c.expected.size()) - (c.good >= 0 ? 1 : 0);
    ASSERT_TRUE(StepUntil([&] { return Errors() == failures && (c.good < 0 || Applied()); }));
    Step(60);  // nothing more is asked once the routine has ended
    // The order is rebuilt from the error lines. Matching the name together with its closing
    // bracket keeps port 1234 from matching 12345. The good server logs no error and is added at
    // the end, since nothing is asked after it.
    std::vector<int> asked;
    for (const auto& line : log->Lines())
      for (int i = 0; i < 4; ++i)
        if (line.text.rfind(names[i] + "]", 0) == 0 && line.level == platform::LogLevel::Error) asked.push_back(i);
    if (c.good >= 0) asked.push_back(c.good);
    EXPECT_EQ(asked, c.expected);
    for (int i = 0; i < 4; ++i) {
      const bool wasAsked = std::find(c.expected.begin(), c.expected.end(), i) != c.expected.end();
      EXPECT_EQ(peers[i]->RequestCount() - before[i], wasAsked ? 1 : 0) << i;
    }
    platform::Object::Destroy(checker->object());
    Step();
  }
}

TEST_F(NetTime, UnusableServerNamesAreFailedExchanges) {
  // The .invalid domain is reserved and does not resolve, the second port is not a number and the
  // third entry has no host. Each must cost one error and let the routine move on, in whatever
  // order the random start gives.
  NetTimeChecker::SetServerOverride({"no-such-host.invalid", "127.0.0.1:notaport", ":123"});
  AddChecker();
  ASSERT_TRUE(StepUntil([&] { return Errors() == 3; }));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "no-such-host.invalid]\t"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "bad port"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "no host"));
  EXPECT_EQ(Writes(), 0);
}

TEST_F(NetTime, PollingIsInGameTimeSoATimeScaleOfZeroHoldsTheAnswer) {
  testsupport::UdpResponder peer([](std::span<const std::uint8_t> req) {
    std::this_thread::sleep_for(50ms);  // the answer is never there at the first look
    return std::optional(Answer(req));
  });
  NetTimeChecker::SetServerOverride({Local(peer.port())});
  AddChecker();
  Step();  // the routine starts and looks once
  // The wait between looks no longer passes, so an answer that arrives after 50 ms stays unread
  // for the 500 ms of real time below. Once the scale is 1 again it is still there to be applied.
  platform::Time::SetTimeScale(0);
  EXPECT_FALSE(StepUntil([&] { return Applied(); }, 500ms));
  EXPECT_EQ(peer.RequestCount(), 1);
  platform::Time::SetTimeScale(1);
  EXPECT_TRUE(StepUntil([&] { return Applied(); }));
}

TEST_F(NetTime, ASceneChangeWhileAQueryIsOutNeitherBlocksNorWrites) {
  NetTimeChecker::SetReceiveTimeout(300ms);
  testsupport::UdpResponder peer([](std::span<const std::uint8_t> req) {
    std::this_thread::sleep_for(100ms);
    return std::optional(Answer(req));
  });
  NetTimeChecker::SetServerOverride({Local(peer.port())});
  platform::SceneManager::Register("WithChecker", [this] {
    AddChecker();
    return true;
  });
  platform::SceneManager::Register("Empty", [] { return true; });
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("WithChecker"));
  // Waits until the request has reached the peer, so that the scene changes while a query is under
  // way.
  ASSERT_TRUE(StepUntil([&] { return peer.RequestCount() == 1; }));

  const auto start = std::chrono::steady_clock::now();
  platform::SceneManager::LoadScene("Empty");
  Step(2);
  // The peer holds its answer for 100 ms, so a frame that joined the worker would show up in this
  // measurement.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "the frame waited for the worker";
  EXPECT_TRUE(platform::Object::FindAllOfType<NetTimeChecker>().empty());

  std::this_thread::sleep_for(400ms);  // the worker finishes into its own state
  // By now both the 100 ms answer and the 300 ms timeout have passed. A further second of game
  // time gives a leftover routine the chance to apply the result, which it must not do.
  Step(60);
  EXPECT_FALSE(Applied());
  EXPECT_EQ(Writes(), 0);
}

}  // namespace
