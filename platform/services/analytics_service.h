// The mobile analytics service stand-in: a collection switch, the user id, user properties and
// events with typed parameters, recorded in call order in the cloud store file (tables
// analytics_events, analytics_event_params and analytics_user_properties, readable with the
// sqlite3 tool). Calls only queue the record: a writer thread puts it on disk, so the caller pays
// a copy and a lock. Safe to call from any thread; order is the order of the calls.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/background_queue.h"
#include "platform/services/event_parameter.h"

namespace platform {

class SqliteConnection;

// An event as recorded, read back for tests and tools.
struct RecordedEvent {
  std::int64_t sequence = 0;                ///< position in call order, rising
  std::optional<std::string> userId;        ///< the user id set before the event, if any
  std::string name;                         ///< the event name
  std::vector<EventParameter> parameters;   ///< in the order they were given
};

class AnalyticsService {
 public:
  // Opens the store in `dataFolder`; none, with an error logged, when it cannot be opened.
  static std::unique_ptr<AnalyticsService> Open(const std::filesystem::path& dataFolder);
  // Writes everything queued, then stops the writer.
  ~AnalyticsService();

  // Writes everything queued, puts the log into the database file and closes it; later calls
  // are dropped.
  void Close();

  // --- Collection. On by default; while off, events and user properties are dropped at once.
  void SetCollectionEnabled(bool enabled);
  bool IsCollectionEnabled() const;

  // --- Identity: the user id attached to the events logged after it.
  void SetUserId(std::string_view userId);
  void SetUserProperty(std::string_view name, std::string_view value);

  // --- Events. The parameters are copied before the call returns.
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::span<const EventParameter> parameters);

  // --- Reading back (tests and tools). Flush first to see the latest calls.
  void Flush();
  std::vector<RecordedEvent> ReadEvents() const;
  std::map<std::string, std::string> ReadUserProperties() const;

 private:
  struct UserIdChange {
    std::string userId;
  };
  struct PropertyChange {
    std::string name;
    std::string value;
  };
  struct Event {
    std::chrono::system_clock::time_point at;
    std::string name;
    std::vector<EventParameter> parameters;
  };
  using Record = std::variant<UserIdChange, PropertyChange, Event>;

  AnalyticsService(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection);
  void WriteBatch(std::vector<Record>& batch);

  std::filesystem::path file_;
  struct Statements;
  std::unique_ptr<SqliteConnection> connection_;  ///< used by the writer only
  std::unique_ptr<Statements> statements_;        ///< the writer's prepared statements
  std::optional<std::string> writerUserId_;       ///< the writer's view of the current user id
  std::atomic<bool> enabled_{true};
  BackgroundQueue<Record> queue_;  // last: its worker uses everything above
};

}  // namespace platform
