// Reads a CSV text resource into columns: column name -> that column's cells in file order.
// Cells are kept exactly as split (quotes and spaces stay); only header names are trimmed.
// Quoted spans protect commas but do not join lines: a line break always ends a row.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_error.h"

// Column name -> the column's cells, one per data row that reached the column.
using ColumnMap = std::map<std::string, std::vector<std::string>, std::less<>>;

class CSVReader {
 public:
  // The two patterns the format is defined by. The splitters below do the same without a
  // regex engine.
  // A comma splits only when the rest of the line holds an even number of '"', i.e. when it
  // stands outside any quoted span.
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  // One line break: CR LF, LF CR, a lone LF or a lone CR, tried in that order.
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";

  // The columns of the text resource at `filePath` ("Datas/BuffData"); fails only when the
  // resource does not exist. A text of fewer than two lines gives no columns at all.
  static TableResult<ColumnMap> ReadCSV(std::string_view filePath);

  // The same for text already in memory.
  static ColumnMap ParseCSV(std::string_view text);

  // The text split at every LINE_SPLIT_RE break ("a\n" gives "a" and "").
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // One line split at every SPLIT_RE comma (an empty line gives one empty cell).
  static std::vector<std::string_view> SplitCells(std::string_view line);

 private:
  // SplitCells into buffers the caller keeps across lines.
  static void SplitCellsInto(std::string_view line, std::vector<size_t>& separators,
                             std::vector<std::string_view>& cells);
};
