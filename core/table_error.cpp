#include "core/table_error.h"

#include <fmt/format.h>

std::string TableError::Text() const {
  std::string out = table;
  if (!column.empty()) out += fmt::format(": column \"{}\"", column);
  if (row > 0) out += fmt::format("{} row {}", column.empty() ? ":" : ",", row);
  out += ": ";
  out += reason;
  return out;
}

#include "platform/core/log.h"

TableError ReportTableError(TableError error) {
  platform::Log::Error("Cannot load {}", error.Text());
  return error;
}

void ReportTableNotLoaded(std::string_view text) { platform::Log::Error(text); }
