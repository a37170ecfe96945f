/*
 * Wraps the SQLite C handles in two owners: a connection to one file, and prepared statements that
 * are bound, stepped and read. Errors come back as null, false or Result::Error, with the text in
 * the connection's LastError until a later call replaces it. Connections are opened without
 * SQLite's own mutex, so two threads must not use one connection or its statements at the same
 * time, and the statements have to be destroyed before their connection.
 */
#include "platform/services/sqlite_connection.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace platform {

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which carries the message and must be closed;
    // closing null does nothing.
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  // Several writers (documents, events, sign-in) share the file: wait for each other a while.
  sqlite3_busy_timeout(db, 5000);
  if (!connection->Exec("PRAGMA journal_mode=WAL") || !connection->Exec("PRAGMA synchronous=NORMAL")) {
    error = connection->LastError();
    return nullptr;
  }
  return connection;
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

bool SqliteConnection::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::Checkpoint() {
  // TRUNCATE waits for readers and writers up to the busy timeout, then cuts the log file to zero
  // bytes.
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteConnection::LastError() const { return sqlite3_errmsg(db_); }

std::int64_t SqliteConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql) {
  if (sqlite3_prepare_v2(connection.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end right after.
  sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void SqliteStatement::BindInt64(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
// SQLite keeps infinities as REAL but turns NaN into NULL: NaN is kept as its text instead.
void SqliteStatement::BindDouble(int index, double value) {
  if (std::isnan(value)) sqlite3_bind_text(stmt_, index, kNaNText, -1, SQLITE_STATIC);
  else sqlite3_bind_double(stmt_, index, value);
}
void SqliteStatement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

SqliteStatement::Result SqliteStatement::Step() {
  switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW: return Result::Row;
    case SQLITE_DONE: return Result::Done;
    default: return Result::Error;
  }
}

bool SqliteStatement::Run() {
  Result r;
  while ((r = Step()) == Result::Row) {
  }
  // Also clears the bindings, so each run has to bind its parameters again; an unbound one counts
  // as NULL.
  Reset();
  return r == Result::Done;
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // Asked after the text, since fetching that may convert the value and change the byte count.
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}
std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const {
  // Turns the text that BindDouble stores for a NaN back into one.
  if (sqlite3_column_type(stmt_, column) == SQLITE_TEXT &&
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column))) == kNaNText)
    return std::numeric_limits<double>::quiet_NaN();
  return sqlite3_column_double(stmt_, column);
}
bool SqliteStatement::ColumnIsInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }
bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace platform
