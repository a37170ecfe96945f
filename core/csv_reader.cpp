/*
 * Turns CSV text into a map of columns. The text is cut into lines, the header line decides which
 * column each cell position feeds, and every later non-blank line is dealt out by position.
 * Splitting works on views into the caller's text, and a cell is copied only when it is appended
 * to its column.
 */
#include "core/csv_reader.h"

#include <algorithm>

#include "core/table_text.h"
#include "platform/assets/resources.h"
#include "platform/assets/text_asset.h"

TableResult<ColumnMap> CSVReader::ReadCSV(std::string_view filePath) {
  auto asset = platform::Resources::Load<platform::TextAsset>(filePath);
  if (!asset) return TableError{std::string(filePath), "", 0, "the table resource is missing"};
  return ParseCSV(asset->text);
}

ColumnMap CSVReader::ParseCSV(std::string_view text) {
  ColumnMap columns;
  const auto lines = SplitLines(text);
  if (lines.size() < 2) return columns;

  // Each header cell's column, looked up once: an empty name drops its cells (no column), a
  // repeated name shares one column, which takes a cell for each time the name appears.
  std::vector<std::vector<std::string>*> target;
  for (auto cell : SplitCells(lines[0])) {
    const std::string_view name = TableText::Trim(cell);
    // Pointers to the map's values stay valid while later names are inserted, because std::map
    // does not move its elements.
    target.push_back(name.empty() ? nullptr : &columns.try_emplace(std::string(name)).first->second);
  }
  for (auto& [name, cells] : columns) cells.reserve(lines.size() - 1);
  std::vector<size_t> separators;
  std::vector<std::string_view> cells;
  for (size_t l = 1; l < lines.size(); ++l) {
    // Blank lines add no cells, so a row index counts data rows and not lines of the file.
    if (TableText::Trim(lines[l]).empty()) continue;
    SplitCellsInto(lines[l], separators, cells);
    // Surplus cells are dropped. A row of two cells under three headers adds nothing to the third
    // column, whose later cells then sit at lower indices than their rows.
    const size_t n = std::min(cells.size(), target.size());
    for (size_t j = 0; j < n; ++j)
      if (target[j]) target[j]->emplace_back(cells[j]);
  }
  return columns;
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    const bool pair = i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
    i += pair ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  std::vector<size_t> separators;
  std::vector<std::string_view> cells;
  SplitCellsInto(line, separators, cells);
  return cells;
}

void CSVReader::SplitCellsInto(std::string_view line, std::vector<size_t>& separators,
                               std::vector<std::string_view>& cells) {
  // Walk from the end so the count of quotes to the right of each comma is known.
  separators.clear();
  cells.clear();
  bool evenQuotesAfter = true;
  for (size_t i = line.size(); i-- > 0;) {
    if (line[i] == '"')
      evenQuotesAfter = !evenQuotesAfter;
    else if (line[i] == ',' && evenQuotesAfter)
      separators.push_back(i);
  }
  size_t start = 0;
  // Separators were collected right to left, hence the reverse walk. For a,"b,c",d they are 7 and
  // 1, as the comma at 4 has one quote after it.
  for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
    cells.push_back(line.substr(start, *it - start));
    start = *it + 1;
  }
  cells.push_back(line.substr(start));
}
