#include "core/csv_reader.h"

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

  // Trimmed header names; an empty name drops its cells, a repeated name shares one column.
  std::vector<std::string> header;
  for (auto cell : SplitCells(lines[0])) {
    header.emplace_back(TableText::Trim(cell));
    if (!header.back().empty()) columns.try_emplace(header.back());
  }
  for (size_t l = 1; l < lines.size(); ++l) {
    if (TableText::Trim(lines[l]).empty()) continue;
    const auto cells = SplitCells(lines[l]);
    for (size_t j = 0; j < cells.size() && j < header.size(); ++j) {
      if (header[j].empty()) continue;
      columns[header[j]].emplace_back(cells[j]);
    }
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
  // Walk from the end so the count of quotes to the right of each comma is known.
  std::vector<size_t> separators;
  bool evenQuotesAfter = true;
  for (size_t i = line.size(); i-- > 0;) {
    if (line[i] == '"')
      evenQuotesAfter = !evenQuotesAfter;
    else if (line[i] == ',' && evenQuotesAfter)
      separators.push_back(i);
  }
  std::vector<std::string_view> cells;
  cells.reserve(separators.size() + 1);
  size_t start = 0;
  for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
    cells.push_back(line.substr(start, *it - start));
    start = *it + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}
