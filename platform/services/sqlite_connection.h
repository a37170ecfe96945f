// A small owner of one SQLite connection and its prepared statements. Every value reaches SQL
// through a bound parameter; text is bound with its length, so any byte sequence is stored as is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement;

class SqliteConnection {
 public:
  // Opens (creating when missing) the database file with write-ahead logging and a busy time-out,
  // so that several connections of this process, or tools such as `sqlite3`, can share it.
  // None, with `error` filled, when the file cannot be opened.
  static std::unique_ptr<SqliteConnection> Open(const std::filesystem::path& file, std::string& error);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements without parameters (schema, transactions). False on error, see LastError.
  bool Exec(const char* sql);
  // Copies the write-ahead log into the database file and empties the log, so that the file
  // alone holds every committed row. False on error (another connection still reading), see
  // LastError. The last connection to close removes the log and its index file.
  bool Checkpoint();
  std::string LastError() const;
  std::int64_t LastInsertRowId() const;
  sqlite3* handle() const { return db_; }

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

// One prepared statement. Bind indexes start at 1. Step: true while a row is available.
class SqliteStatement {
 public:
  // How a NaN double is stored (SQLite itself would store NULL).
  static constexpr const char* kNaNText = "NaN";

  SqliteStatement(SqliteConnection& connection, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  void BindText(int index, std::string_view text);
  void BindInt64(int index, std::int64_t value);
  // Any double, NaN and infinities included; ColumnDouble reads each back as bound.
  void BindDouble(int index, double value);
  void BindNull(int index);

  // Runs one step: Row (a row is ready), Done (finished), or Error.
  enum class Result { Row, Done, Error };
  Result Step();
  // Runs to the end, resets and clears bindings: true on success.
  bool Run();
  void Reset();

  std::string ColumnText(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  bool ColumnIsInteger(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace platform
