/*
 * Formats the errors of table builds and writes them to the log, handing the error back so that a
 * caller can report and return it in one step.
 */
#include "core/table_error.h"

#include <fmt/format.h>

std::string TableError::Text() const {
  std::string out = table;
  if (!column.empty()) out += fmt::format(": column \"{}\"", column);
  // Without a column the row follows the colon directly, as in "Datas/BuffData: row 3: ...".
  if (row > 0) out += fmt::format("{} row {}", column.empty() ? ":" : ",", row);
  out += ": ";
  out += reason;
  return out;
}

#include <algorithm>

#include "platform/core/log.h"

TableError ColumnLengthError(std::string table, std::string column, std::size_t cells, std::size_t rows) {
  // One past the shorter count: 9 cells for 10 rows name row 10, the first without a cell.
  const auto row = static_cast<int32_t>(std::min(cells, rows) + 1);
  return TableError{std::move(table), std::move(column), row,
                    fmt::format("the column has {} cells for {} rows (a row lacks a cell or the header repeats the name)",
                                cells, rows)};
}

TableError ReportTableError(TableError error) {
  platform::Log::Error("Cannot load {}", error.Text());
  return error;
}

void ReportTableNotLoaded(std::string_view text) { platform::Log::Error(text); }
