// Why a balance table could not be built: which table, column and row, and what was wrong.
// Table builders hand these back as values; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

struct TableError {
  std::string table;   ///< resource path of the table, "Datas/BuffData"
  std::string column;  ///< column at fault; empty when the fault is not about one column
  int32_t row = 0;     ///< data row at fault, 1 = first row under the header; 0 when not about a row
  std::string reason;  ///< what was wrong, e.g. "cannot read \"1x\" as an integer"

  // One log line: Datas/BuffData: column "Chance", row 3: empty piece in "10//2"
  std::string Text() const;
};

// Success, or the error that stopped the build.
class [[nodiscard]] TableStatus {
 public:
  TableStatus() = default;
  TableStatus(TableError error) : error_(std::move(error)) {}
  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const TableError& error() const { return *error_; }

 private:
  std::optional<TableError> error_;
};

// A built value, or the error that stopped the build.
template <class T>
class [[nodiscard]] TableResult {
 public:
  TableResult(T value) : v_(std::move(value)) {}
  TableResult(TableError error) : v_(std::move(error)) {}
  // Passes a failed step on; an ok status here is a caller's slip and reads as a failure.
  TableResult(TableStatus failed)
      : v_(failed.ok() ? TableError{"", "", 0, "no error given"} : failed.error()) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const TableError& error() const { return std::get<1>(v_); }
  TableStatus status() const { return ok() ? TableStatus() : TableStatus(error()); }

 private:
  std::variant<T, TableError> v_;
};

// A column with another number of cells than the table has rows: a row lacks a cell (which
// shifts the rest of the column up, so the fault shows at the end) or the header repeats a name.
TableError ColumnLengthError(std::string table, std::string column, std::size_t cells, std::size_t rows);

// Writes the error line of a table that could not be built and hands the error back.
TableError ReportTableError(TableError error);
// Writes the error line of a query made before its table was built.
void ReportTableNotLoaded(std::string_view text);
