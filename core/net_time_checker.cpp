/*
 * Asks time servers one after another until one gives a usable time, then hands the shifted time
 * to the save. OnStart starts QueryRoutine, which picks the servers and runs GetNetworkTime on a
 * worker for one of them at a time, polling until it is done. Failures come back as text in
 * NetTimeResult, are logged and lead to the next server; when all fail, SaveTime is not called.
 * The server override and the receive time-out are process-wide and are read once as the routine
 * begins.
 */
#include "core/net_time_checker.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/save_data_object.h"
#include "core/sntp_packet.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/host_lookup.h"
#include "platform/system/udp_client.h"

PLATFORM_REGISTER_COMPONENT(NetTimeChecker)

std::vector<std::string> NetTimeChecker::serverOverride_;
std::chrono::milliseconds NetTimeChecker::receiveTimeout_ = NetTimeChecker::DefaultReceiveTimeout;

namespace {

constexpr float kPollSeconds = 0.3f;

// "yyyy-MM-dd HH:mm:ss".
std::string FormatSeconds(platform::DateTime t) {
  char buffer[32];
  // The first 19 characters end at the seconds; the string copies them out before the local buffer
  // goes.
  return std::string(t.Format(buffer).substr(0, 19));
}

// The runtime's default text of a date-time in the invariant form: "MM/dd/yyyy HH:mm:ss".
std::string FormatDefault(platform::DateTime t) {
  char buffer[32];
  const std::string_view s = t.Format(buffer);
  // Rearranges slices of the year-first text: "2024-05-06 07:08:09" becomes "05/06/2024 07:08:09".
  return std::string(s.substr(5, 2)) + "/" + std::string(s.substr(8, 2)) + "/" + std::string(s.substr(0, 4)) + " " +
         std::string(s.substr(11, 8));
}

struct ServerAddress {
  std::string host;
  std::uint16_t port = SntpPacket::Port;
  std::string error;  // set when the text is not "host" or "host:port"
};

ServerAddress ParseServer(const std::string& text) {
  ServerAddress a;
  // Splits at the last colon; without one the whole text is the host and the port keeps its
  // default.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    a.host = text;
  } else {
    a.host = text.substr(0, colon);
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    // Wider than the 16-bit port, so 70000 is parsed whole and refused by the range check instead
    // of wrapping to 4464.
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(first, last, port);
    // The end check refuses trailing characters, as in "host:123x"; an empty port, as in "host:",
    // already fails in from_chars.
    if (ec != std::errc{} || end != last || port == 0 || port > 65535) {
      a.error = "bad port in server \"" + text + "\"";
      return a;
    }
    a.port = static_cast<std::uint16_t>(port);
  }
  if (a.host.empty()) a.error = "no host in server \"" + text + "\"";
  return a;
}

}  // namespace

void NetTimeChecker::VisitFields(platform::FieldVisitor& v) { v.Field("dateOffsetDays", dateOffsetDays); }

void NetTimeChecker::SetServerOverride(std::vector<std::string> hostsOrHostPort) {
  serverOverride_ = std::move(hostsOrHostPort);
}

std::vector<std::string> NetTimeChecker::ActiveServers(const std::vector<std::string>& builtIn) {
  // The override wins over the environment variable, and an unset or empty variable leaves the
  // built-in list.
  if (!serverOverride_.empty()) return serverOverride_;
  const char* env = std::getenv("LINKBATTLE_NTP_SERVERS");
  if (!env || !*env) return builtIn;
  std::vector<std::string> out;
  std::string_view rest(env);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    // Empty items are dropped, so "a,,b" gives a and b, and a lone comma falls back to the
    // built-in list. Spaces are not trimmed and stay part of the host.
    if (!item.empty()) out.emplace_back(item);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return out.empty() ? builtIn : out;
}

void NetTimeChecker::SetReceiveTimeout(std::chrono::milliseconds timeout) { receiveTimeout_ = timeout; }

void NetTimeChecker::ResetStatics() {
  serverOverride_.clear();
  receiveTimeout_ = DefaultReceiveTimeout;
}

platform::DateTime NetTimeChecker::ApplyDayOffset(platform::DateTime sourceTime, std::int32_t i) {
  // Widening i first makes the multiplication 64-bit. With i = 1, 31 December 23:00 becomes 1
  // January 23:00.
  return platform::DateTime::FromTicks(sourceTime.Ticks() + std::int64_t{i} * platform::DateTime::TicksPerDay,
                                       sourceTime.Kind());
}

NetTimeResult NetTimeChecker::GetNetworkTime(const std::string& server, std::chrono::milliseconds receiveTimeout) {
  const ServerAddress address = ParseServer(server);
  if (!address.error.empty()) return {std::nullopt, address.error};
  const platform::HostLookupResult found = platform::LookupHostIpv4(address.host);
  if (!found.result.ok()) return {std::nullopt, found.result.message};

  // The same stamp goes into the request and into ReadReply, so the reply can be matched to this
  // request.
  const std::uint64_t stamp = SntpPacket::NewRequestTimestamp();
  const auto request = SntpPacket::BuildRequest(stamp);
  platform::UdpClient client(receiveTimeout);
  if (auto r = client.Connect({found.address, address.port}); !r.ok()) return {std::nullopt, r.message};
  if (auto r = client.Send(request); !r.ok()) return {std::nullopt, r.message};
  // Room for optional extension fields; only the first 48 bytes are read.
  const platform::UdpReceiveResult reply = client.Receive(1024);
  if (!reply.result.ok()) return {std::nullopt, reply.result.message};
  SntpReply read = SntpPacket::ReadReply(reply.bytes, stamp);
  return {read.time, std::move(read.error)};
}

void NetTimeChecker::OnStart() { StartRoutine(QueryRoutine()); }

platform::Routine NetTimeChecker::QueryRoutine() {
  // The list and the time-out are copied here, so a setting changed while the routine waits does
  // not affect it.
  const std::vector<std::string> servers = ActiveServers(timeServers);
  const auto count = static_cast<int>(servers.size());
  const std::chrono::milliseconds timeout = receiveTimeout_;
  const int start = platform::Random::Range(0, count);
  for (int i = 0; i < count; ++i) {
    int k = i + start;
    // Wraps round the end of the list: with four servers and start 2 the order is 2, 3, 0, 1, each
    // asked at most once.
    if (k >= count) k -= count;
    ntpServer = servers[static_cast<std::size_t>(k)];
    // The lambda holds its own copies of the name and time-out, so the worker does not read the
    // component's members.
    pending_ = platform::WorkerTask<NetTimeResult>::Run(
        [server = ntpServer, timeout] { return GetNetworkTime(server, timeout); });
    while (!pending_.IsDone()) co_await platform::WaitSeconds(kPollSeconds);

    std::optional<NetTimeResult> result = pending_.TryTake();
    // The error text must be read before pending_ is reset; it is what gets logged when the task
    // left no result.
    const std::string thrown = pending_.Error();
    pending_ = {};
    if (!result || !result->time) {
      platform::Log::Error(ntpServer + "]\t" + (result ? result->error : thrown));
      continue;
    }
    const platform::DateTime t = *result->time;
    const platform::DateTime adjusted = ApplyDayOffset(t, dateOffsetDays);
    platform::Log::Info(ntpServer + "]NTP Time: " + FormatSeconds(t));
    platform::Log::Info("Adjusted Time(i=" + std::to_string(dateOffsetDays) + "): " + FormatSeconds(adjusted) +
                        "\tdate : " + FormatDefault(adjusted.Date()));
    // The first good answer ends the routine, so the remaining servers are not asked.
    SaveDataObject::SaveTime(adjusted);
    co_return;
  }
}

PLATFORM_RESET_HOOK(NetTimeChecker::ResetStatics);
