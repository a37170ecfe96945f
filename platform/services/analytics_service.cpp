/*
 * Records analytics calls in SQLite in batches. The public setters and LogEvent wrap their
 * arguments in a Record and post it; WriteBatch, run by the queue, replays each batch in order
 * inside one transaction. User id changes travel through the same queue as events, so an event row
 * gets the id that was set before it, however late it is written. The two Read methods open a
 * connection of their own, so they see only what has been committed and leave the writer's
 * connection and statements alone.
 */
#include "platform/services/analytics_service.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <type_traits>

#include "platform/core/log.h"
#include "platform/services/cloud_store_file.h"
#include "platform/services/sqlite_connection.h"

namespace platform {

namespace {

// Parameters are keyed by event and position, not by name, so one event may carry the same name
// twice. The value column has no declared type, so SQLite keeps whatever type was bound, and kind
// tells ReadEvents which type to read back. A new kind must be added to the CHECK list too, or its
// inserts fail.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS analytics_events (
  seq           INTEGER PRIMARY KEY AUTOINCREMENT,
  logged_at_utc TEXT NOT NULL,
  user_id       TEXT,
  name          TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS analytics_event_params (
  event_seq INTEGER NOT NULL REFERENCES analytics_events (seq),
  position  INTEGER NOT NULL,
  name      TEXT NOT NULL,
  kind      TEXT NOT NULL CHECK (kind IN ('text', 'integer', 'double')),
  value,
  PRIMARY KEY (event_seq, position)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS analytics_user_properties (
  name  TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

std::string UtcText(std::chrono::system_clock::time_point at) {
  // The seconds field prints whole seconds only: the fraction goes after it by hand.
  const auto micros = std::chrono::floor<std::chrono::microseconds>(at);
  // Rounding down rather than toward zero keeps the fraction within 0 to 999999 even before 1970:
  // a quarter second before the epoch becomes second -1 plus 750000 microseconds. A time 0.25 s
  // past 12:00:05 ends in "12:00:05.250000Z".
  const auto seconds = std::chrono::floor<std::chrono::seconds>(micros);
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06}Z", seconds, (micros - seconds).count());
}

}  // namespace

std::unique_ptr<AnalyticsService> AnalyticsService::Open(const std::filesystem::path& dataFolder) {
  std::string error;
  auto connection = OpenCloudStore(dataFolder, kSchema, error);
  if (!connection) {
    Log::Error("[CloudStore] cannot open the analytics store in {}: {}", dataFolder.string(), error);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AnalyticsService>(new AnalyticsService(CloudStoreFile(dataFolder), std::move(connection)));
}

AnalyticsService::AnalyticsService(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection)
    : file_(std::move(file)),
      connection_(std::move(connection)),
      queue_([this](std::vector<Record>& batch) { WriteBatch(batch); }) {}

AnalyticsService::~AnalyticsService() = default;

// A second call finds no connection and returns. The queue stops first because its worker uses the
// statements and the connection.
void AnalyticsService::Close() {
  if (!connection_) return;
  queue_.Stop();
  // SQLite wants prepared statements finalised before their connection closes.
  statements_.reset();
  if (!connection_->Checkpoint())
    Log::Error("[CloudStore] the analytics store's log stays beside the store: {}", connection_->LastError());
  connection_.reset();
}

void AnalyticsService::SetCollectionEnabled(bool enabled) { enabled_.store(enabled); }
bool AnalyticsService::IsCollectionEnabled() const { return enabled_.load(); }

// Not gated by the collection switch: an id set while collection is off still applies to events
// logged once it is on again.
void AnalyticsService::SetUserId(std::string_view userId) { queue_.Post(UserIdChange{std::string(userId)}); }

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
  // Relaxed order is enough because the flag publishes no other data.
  if (!enabled_.load(std::memory_order_relaxed)) return;
  queue_.Post(PropertyChange{std::string(name), std::string(value)});
}

void AnalyticsService::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsService::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  // The time is taken on the calling thread, so a wait in the queue does not shift it.
  queue_.Post(Event{std::chrono::system_clock::now(), std::string(name),
                    std::vector<EventParameter>(parameters.begin(), parameters.end())});
}

// Prepared once on the writer thread and kept for its life.
struct AnalyticsService::Statements {
  // The numbered placeholders must match the Bind calls in WriteBatch. Setting a property again
  // overwrites its row, so only the latest value per name is kept.
  explicit Statements(SqliteConnection& db)
      : insertEvent(db, "INSERT INTO analytics_events (logged_at_utc, user_id, name) VALUES (?1, ?2, ?3)"),
        insertParam(db,
                    "INSERT INTO analytics_event_params (event_seq, position, name, kind, value) "
                    "VALUES (?1, ?2, ?3, ?4, ?5)"),
        setProperty(db,
                    "INSERT INTO analytics_user_properties (name, value) VALUES (?1, ?2) "
                    "ON CONFLICT (name) DO UPDATE SET value = excluded.value") {}
  bool ok() const { return insertEvent.ok() && insertParam.ok() && setProperty.ok(); }
  SqliteStatement insertEvent;
  SqliteStatement insertParam;
  SqliteStatement setProperty;
};

// A failed insert costs only that record and the rest of the batch is still committed, while a
// failed BEGIN or COMMIT loses the rows of the whole batch. BEGIN IMMEDIATE takes the write lock
// up front, so a locked store shows before any insert is tried.
void AnalyticsService::WriteBatch(std::vector<Record>& batch) {
  SqliteConnection& db = *connection_;
  if (!statements_) statements_ = std::make_unique<Statements>(db);
  SqliteStatement& insertEvent = statements_->insertEvent;
  SqliteStatement& insertParam = statements_->insertParam;
  SqliteStatement& setProperty = statements_->setProperty;
  if (!statements_->ok() || !db.Exec("BEGIN IMMEDIATE")) {
    Log::Error("[CloudStore] analytics records dropped ({}): {}", batch.size(), db.LastError());
    return;
  }
  bool ok = true;
  for (auto& record : batch) {
    if (auto* change = std::get_if<UserIdChange>(&record)) {
      // Writes no row; the id stays in the member, so it also applies to events in later batches.
      writerUserId_ = std::move(change->userId);
    } else if (auto* property = std::get_if<PropertyChange>(&record)) {
      setProperty.BindText(1, property->name);
      setProperty.BindText(2, property->value);
      // Run stands left of the && so that it still executes after an earlier record has failed.
      ok = setProperty.Run() && ok;
    } else if (auto* event = std::get_if<Event>(&record)) {
      insertEvent.BindText(1, UtcText(event->at));
      if (writerUserId_)
        insertEvent.BindText(2, *writerUserId_);
      else
        insertEvent.BindNull(2);
      insertEvent.BindText(3, event->name);
      if (!insertEvent.Run()) {
        ok = false;
        // Without its row the event has no sequence number, and its parameters would be attached
        // to an earlier insert's row id.
        continue;
      }
      const std::int64_t seq = db.LastInsertRowId();
      // Counts from 0 within each event, so three parameters get 0, 1 and 2; ReadEvents sorts by
      // it to restore the order.
      std::int64_t position = 0;
      for (const auto& p : event->parameters) {
        insertParam.BindInt64(1, seq);
        insertParam.BindInt64(2, position++);
        insertParam.BindText(3, p.name);
        std::visit(
            [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<V, std::string>) {
                insertParam.BindText(4, "text");
                insertParam.BindText(5, v);
              } else if constexpr (std::is_same_v<V, std::int64_t>) {
                insertParam.BindText(4, "integer");
                insertParam.BindInt64(5, v);
              } else {
                insertParam.BindText(4, "double");
                insertParam.BindDouble(5, v);
              }
            },
            p.value);
        ok = insertParam.Run() && ok;
      }
    }
  }
  if (!ok) Log::Error("[CloudStore] some analytics records were not stored: {}", db.LastError());
  if (!db.Exec("COMMIT")) {
    Log::Error("[CloudStore] analytics records dropped ({}): {}", batch.size(), db.LastError());
    db.Exec("ROLLBACK");
  }
}

void AnalyticsService::Flush() { queue_.Drain(); }

std::vector<RecordedEvent> AnalyticsService::ReadEvents() const {
  std::vector<RecordedEvent> out;
  std::string error;
  auto db = SqliteConnection::Open(file_, error);
  if (!db) {
    Log::Error("[CloudStore] cannot read the analytics events: {}", error);
    return out;
  }
  SqliteStatement events(*db, "SELECT seq, user_id, name FROM analytics_events ORDER BY seq");
  while (events.Step() == SqliteStatement::Result::Row) {
    RecordedEvent e;
    e.sequence = events.ColumnInt64(0);
    // A NULL column leaves the optional empty, which keeps "no user id" apart from an empty one.
    if (!events.ColumnIsNull(1)) e.userId = events.ColumnText(1);
    e.name = events.ColumnText(2);
    out.push_back(std::move(e));
  }
  SqliteStatement params(*db, "SELECT name, kind, value FROM analytics_event_params WHERE event_seq = ?1 ORDER BY position");
  for (auto& e : out) {
    params.BindInt64(1, e.sequence);
    while (params.Step() == SqliteStatement::Result::Row) {
      const std::string kind = params.ColumnText(1);
      EventParameterValue value;
      if (kind == "integer")
        value = params.ColumnInt64(2);
      else if (kind == "double")
        value = params.ColumnDouble(2);
      else
        value = params.ColumnText(2);
      e.parameters.push_back({params.ColumnText(0), std::move(value)});
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // event's number could not be bound without this.
    params.Reset();
  }
  return out;
}

std::map<std::string, std::string> AnalyticsService::ReadUserProperties() const {
  std::map<std::string, std::string> out;
  std::string error;
  auto db = SqliteConnection::Open(file_, error);
  // A store that cannot be opened looks the same to the caller as one without properties: an empty
  // map.
  if (!db) return out;
  SqliteStatement s(*db, "SELECT name, value FROM analytics_user_properties");
  while (s.Step() == SqliteStatement::Result::Row) out[s.ColumnText(0)] = s.ColumnText(1);
  return out;
}

}  // namespace platform
