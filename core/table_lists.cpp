/*
 * Turns a cell such as "10/5/2" into a vector of numbers. Both public readers hand their own
 * parser and a wording for the error to one shared template, which splits the cell, reads the
 * pieces in order and stops at the first bad one. A caller therefore gets the whole list or an
 * error naming table, column and row, not a partial list.
 */
#include "core/table_lists.h"

#include <fmt/format.h>

#include "core/table_text.h"

namespace {

template <class T, class Parse>
TableResult<std::vector<T>> ReadList(const std::string& table, std::string_view column, int32_t row,
                                     std::string_view cell, Parse parse, const char* kind) {
  std::vector<T> values;
  for (auto piece : TableText::Split(cell, '/')) {
    // An empty cell fails here too, since Split gives one empty piece for it, and so does a
    // trailing slash as in "1/2/".
    if (TableText::Trim(piece).empty())
      return TableError{table, std::string(column), row, fmt::format("empty piece in \"{}\"", cell)};
    const auto v = parse(piece);
    if (!v)
      return TableError{table, std::string(column), row, fmt::format("cannot read \"{}\" of \"{}\" as {}", piece, cell, kind)};
    values.push_back(*v);
  }
  return values;
}

}  // namespace

TableResult<std::vector<int32_t>> TableLists::Ints(const std::string& table, std::string_view column, int32_t row,
                                                   std::string_view cell) {
  return ReadList<int32_t>(table, column, row, cell, &TableText::ParseInt, "an integer");
}

TableResult<std::vector<float>> TableLists::Floats(const std::string& table, std::string_view column, int32_t row,
                                                   std::string_view cell) {
  return ReadList<float>(table, column, row, cell, &TableText::ParseFloat, "a number");
}
