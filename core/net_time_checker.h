// Asks public time servers for the time, one SNTP exchange each on a worker task, in turn from a
// random first server, and hands the first good answer (shifted by whole days) to the save root,
// which moves the game day forward. The game day never comes from the device clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/routine.h"
#include "platform/system/date_time.h"
#include "platform/system/worker_task.h"

// What one exchange gave: the server's time (UTC) or why it failed.
struct NetTimeResult {
  std::optional<platform::DateTime> time;
  std::string error;
};

class NetTimeChecker : public platform::Component {
  PLATFORM_COMPONENT(NetTimeChecker)

 public:
  static constexpr std::chrono::milliseconds DefaultReceiveTimeout{3000};

  std::int32_t dateOffsetDays = 1;  // whole days added to every answer before it is used
  // The servers asked, in a rotated order; fixed here, replaced only by the server override.
  std::vector<std::string> timeServers = {"0.pool.ntp.org", "1.pool.ntp.org", "2.pool.ntp.org", "3.pool.ntp.org"};
  std::string ntpServer;  // the server being asked now; the log lines name it

  void VisitFields(platform::FieldVisitor& v) override;

  // One SNTP exchange with `server` ("host" or "host:port", port 123 by default): the first IPv4
  // address of the host, a 48-byte request, one answer within the receive time-out, checked
  // before use. Blocks; runs on a worker and touches nothing but its arguments.
  static NetTimeResult GetNetworkTime(const std::string& server, std::chrono::milliseconds receiveTimeout);
  // sourceTime plus i days, same mark.
  static platform::DateTime ApplyDayOffset(platform::DateTime sourceTime, std::int32_t i);

  // ---- Settings (process-wide, main thread).
  // Replaces the servers of every checker that starts from now on ("host" or "host:port", for
  // machines without internet or with a time server of their own); an empty list restores the
  // built-in servers.
  static void SetServerOverride(std::vector<std::string> hostsOrHostPort);
  // The servers a checker asks: the override, else $LINKBATTLE_NTP_SERVERS (comma-separated),
  // else the built-in list.
  static std::vector<std::string> ActiveServers(const std::vector<std::string>& builtIn);
  // The receive time-out of each exchange; DefaultReceiveTimeout until set.
  static void SetReceiveTimeout(std::chrono::milliseconds timeout);
  // Back to the built-in servers and the default time-out.
  static void ResetStatics();

 protected:
  void OnStart() override;

 private:
  platform::Routine QueryRoutine();

  platform::WorkerTask<NetTimeResult> pending_;  // the exchange out now; dropping it never blocks

  static std::vector<std::string> serverOverride_;
  static std::chrono::milliseconds receiveTimeout_;
};
