/*
 * Holds one table as text columns plus typed copies, and serves lookups on them. Creation converts
 * the "Number" column first, since its length is the row count that other columns are checked
 * against and its values are the keys of the row lookups. A lookup first finds its column, logging
 * a fault if there is none, then turns a number into a row index and reads the cell at that index.
 * Filters instead walk the rows and collect the entries that pass a test. Integer and float
 * lookups see only columns converted beforehand.
 */
#include "core/data_wrapper.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/table_text.h"
#include "platform/core/log.h"

namespace {

// These empty values have static lifetime because lookups return references to them when there is
// nothing to point at.
const std::string kNoText;
const DataWrapper::TextList kNoTexts;
const DataWrapper::IntList kNoInts;

template <class List>
bool Has(const List& list, const typename List::value_type& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

TableResult<DataWrapper> DataWrapper::Create(std::string table, ColumnMap d) {
  DataWrapper wrapper(std::move(table), std::move(d));
  if (!wrapper.HasColumn("Number"))
    return TableError{wrapper.table_, "Number", 0, "the table has no \"Number\" column (a header and at least one line break are needed)"};
  if (auto s = wrapper.ValuesToInt("Number"); !s) return s;
  return wrapper;
}

TableResult<DataWrapper> DataWrapper::Load(std::string_view path) {
  auto columns = CSVReader::ReadCSV(path);
  if (!columns) return columns.error();
  return Create(std::string(path), std::move(columns.value()));
}

TableStatus DataWrapper::CheckConvertible(std::string_view key, bool isInt) const {
  const auto it = data.find(key);
  if (it == data.end()) return TableError{table_, std::string(key), 0, "the column is missing"};
  // Integer and float copies are tracked separately, so one column may be converted once to each
  // type.
  if (isInt ? HasIntColumn(key) : HasFloatColumn(key))
    return TableError{table_, std::string(key), 0, "the column was converted twice"};
  // "Number" skips the length check because it defines the row count: before its own conversion
  // that count is 0, and any table with rows would fail.
  if (key != "Number") return RequireColumn(key);
  return {};
}

TableStatus DataWrapper::RequireColumn(std::string_view key) const {
  const auto it = data.find(key);
  if (it == data.end()) return TableError{table_, std::string(key), 0, "the column is missing"};
  const size_t rows = GetAllNumbers().size();
  if (it->second.size() != rows) return ColumnLengthError(table_, std::string(key), it->second.size(), rows);
  return {};
}

TableStatus DataWrapper::ValuesToInt(std::string_view key) {
  if (auto s = CheckConvertible(key, true); !s) return s;
  const auto& cells = data.find(key)->second;
  // Values gather in a local list that is stored only after every cell has parsed, so a failed
  // conversion leaves no partial column behind.
  IntList values;
  values.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto v = TableText::ParseInt(cells[i]);
    // The reported row is 1-based and counts data rows without the header, so a bad first cell is
    // row 1.
    if (!v)
      return TableError{table_, std::string(key), static_cast<int32_t>(i + 1),
                        fmt::format("cannot read \"{}\" as an integer", cells[i])};
    values.push_back(*v);
  }
  dataInt.emplace(std::string(key), std::move(values));
  return {};
}

TableStatus DataWrapper::ValuesToFloat(std::string_view key) {
  if (auto s = CheckConvertible(key, false); !s) return s;
  const auto& cells = data.find(key)->second;
  FloatList values;
  values.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto v = TableText::ParseFloat(cells[i]);
    if (!v)
      return TableError{table_, std::string(key), static_cast<int32_t>(i + 1),
                        fmt::format("cannot read \"{}\" as a number", cells[i])};
    values.push_back(*v);
  }
  // The text cells remain in place, so text lookups on this column keep working after the
  // conversion.
  dataFloat.emplace(std::string(key), std::move(values));
  return {};
}

// Only absence and an earlier conversion are tolerated. A column that is present but has a bad
// cell or the wrong length still fails.
TableStatus DataWrapper::TryValuesToInt(std::string_view key) {
  if (!HasColumn(key) || HasIntColumn(key)) return {};
  return ValuesToInt(key);
}

// Compares each row with all rows before it and reports the later one. Numbers 5, 7, 5 fail at row
// 3 with the message that 5 repeats row 1.
TableStatus DataWrapper::RequireUniqueNumbers() const {
  const auto& numbers = GetAllNumbers();
  for (size_t i = 0; i < numbers.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (numbers[j] == numbers[i])
        return TableError{table_, "Number", static_cast<int32_t>(i + 1),
                          fmt::format("the number {} repeats row {}", numbers[i], j + 1)};
  return {};
}

void DataWrapper::Fault(std::string_view key, std::string_view what) const {
  platform::Log::Error("{}: column \"{}\": {}", table_, key, what);
}

// A null result means the fault is already logged, so callers just return their fallback. The
// pointer refers to the stored column and is not a copy.
const DataWrapper::TextList* DataWrapper::Text(std::string_view key) const {
  const auto it = data.find(key);
  if (it != data.end()) return &it->second;
  Fault(key, "no such column");
  return nullptr;
}

// Searches the converted copies only: a column that exists as text but was not converted to
// integers counts as missing here.
const DataWrapper::IntList* DataWrapper::Ints(std::string_view key) const {
  const auto it = dataInt.find(key);
  if (it != dataInt.end()) return &it->second;
  Fault(key, "no such integer column");
  return nullptr;
}

const DataWrapper::FloatList* DataWrapper::Floats(std::string_view key) const {
  const auto it = dataFloat.find(key);
  if (it != dataFloat.end()) return &it->second;
  Fault(key, "no such float column");
  return nullptr;
}

// Logs nothing when "Number" is not converted yet, because Create passes through that state.
// Callers also rely on getting a reference to the stored list, whose address they hand on.
const DataWrapper::IntList& DataWrapper::GetAllNumbers() const {
  const auto it = dataInt.find("Number");
  return it == dataInt.end() ? kNoInts : it->second;
}

int32_t DataWrapper::FirstRow(int32_t num) const {
  const auto& numbers = GetAllNumbers();
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] == num) return static_cast<int32_t>(i);
  return -1;
}

// Scans to the end without an early exit so that the last match wins; FirstRow stops at the first.
int32_t DataWrapper::LastRow(int32_t num) const {
  const auto& numbers = GetAllNumbers();
  int32_t found = -1;
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] == num) found = static_cast<int32_t>(i);
  return found;
}

namespace {

// The cell at `row` of a looked-up column, or `missing` for no row / a short column.
template <class List, class V>
V CellAt(const DataWrapper& w, const List* list, std::string_view key, int32_t row, V missing) {
  // Both cases are silent here: a null list was logged when the column was looked up, and a
  // negative row just means the number is not in the table.
  if (!list || row < 0) return missing;
  if (static_cast<size_t>(row) >= list->size()) {
    platform::Log::Error("{}: column \"{}\": no cell for row {}", w.table(), key, row + 1);
    return missing;
  }
  return (*list)[row];
}

// Returns a reference to avoid copying the string, so its fallback has to be the static empty text
// and not a temporary.
const std::string& TextAt(const DataWrapper& w, const DataWrapper::TextList* list, std::string_view key, int32_t row) {
  if (!list || row < 0) return kNoText;
  if (static_cast<size_t>(row) >= list->size()) {
    platform::Log::Error("{}: column \"{}\": no cell for row {}", w.table(), key, row + 1);
    return kNoText;
  }
  return (*list)[row];
}

}  // namespace

const std::string& DataWrapper::GetValueByNumber(std::string_view key, int32_t num) const {
  return TextAt(*this, Text(key), key, FirstRow(num));
}

// Differs from GetValueByNumber only when a number repeats: for two rows numbered 5 with cells "a"
// and "b", this returns "b" and the other "a".
const std::string& DataWrapper::GetStringValueByNumber(std::string_view key, int32_t num) const {
  return TextAt(*this, Text(key), key, LastRow(num));
}

int32_t DataWrapper::GetIntValueByNumber(std::string_view key, int32_t num) const {
  return CellAt(*this, Ints(key), key, FirstRow(num), int32_t{-1});
}

// Takes the last matching row, while the integer lookup takes the first. The two agree on a row
// only if numbers are unique, which RequireUniqueNumbers can establish.
float DataWrapper::GetFloatValueByNumber(std::string_view key, int32_t num) const {
  return CellAt(*this, Floats(key), key, LastRow(num), 0.0f);
}

namespace {

// Entries of `values` at every row whose number passes `take`, in file order.
template <class List, class Pred>
List RowsWhere(const DataWrapper::IntList& numbers, const List* values, Pred take) {
  // The predicate receives a row index, not a value, so it can test a column other than the one
  // being collected. The shorter of the two lists bounds the walk.
  List out;
  if (!values) return out;
  const size_t n = std::min(numbers.size(), values->size());
  for (size_t i = 0; i < n; ++i)
    if (take(i)) out.push_back((*values)[i]);
  return out;
}

}  // namespace

DataWrapper::IntList DataWrapper::GetIntValuesByNumbers(std::string_view key, const IntList& nums) const {
  const auto& numbers = GetAllNumbers();
  // The rows drive the loop, so the order of `nums` has no effect: {3, 1} on rows 1, 2, 3 yields
  // the value of row 1, then that of row 3.
  return RowsWhere(numbers, Ints(key), [&](size_t i) { return Has(nums, numbers[i]); });
}

DataWrapper::TextList DataWrapper::GetStringValuesByNumbers(std::string_view key, const IntList& nums) const {
  const auto& numbers = GetAllNumbers();
  return RowsWhere(numbers, Text(key), [&](size_t i) { return Has(nums, numbers[i]); });
}

DataWrapper::FloatList DataWrapper::GetFloatValuesByNumbers(std::string_view key, const IntList& nums) const {
  const auto& numbers = GetAllNumbers();
  return RowsWhere(numbers, Floats(key), [&](size_t i) { return Has(nums, numbers[i]); });
}

DataWrapper::IntList DataWrapper::GetNumbersFromKeyValue(std::string_view key, int32_t value) const {
  const IntList* column = Ints(key);
  // The number list serves as both the rows and the values to collect, so the result is row
  // numbers. Passing null for a missing column makes RowsWhere return before the predicate can
  // dereference it.
  return RowsWhere(GetAllNumbers(), column ? &GetAllNumbers() : nullptr,
                   [&](size_t i) { return i < column->size() && (*column)[i] == value; });
}

DataWrapper::IntList DataWrapper::GetNumbersFromKeyValue(std::string_view key, std::string_view value) const {
  const TextList* column = Text(key);
  // The size test is needed because the walk is bounded by the number list, and a text column need
  // not have passed a length check. Cells compare exactly as read, so " 3" does not equal "3".
  return RowsWhere(GetAllNumbers(), column ? &GetAllNumbers() : nullptr,
                   [&](size_t i) { return i < column->size() && (*column)[i] == value; });
}

DataWrapper::IntList DataWrapper::GetNumbersFromKeyValueContainString(std::string_view key, std::string_view value) const {
  const TextList* column = Text(key);
  return RowsWhere(GetAllNumbers(), column ? &GetAllNumbers() : nullptr, [&](size_t i) {
    // An empty `value` is found in any string, so it selects every row that has a cell in this
    // column.
    return i < column->size() && (*column)[i].find(value) != std::string::npos;
  });
}

DataWrapper::IntList DataWrapper::GetNumbersByValues(std::string_view key, const TextList& values) const {
  const TextList* column = Text(key);
  return RowsWhere(GetAllNumbers(), column ? &GetAllNumbers() : nullptr,
                   [&](size_t i) { return i < column->size() && Has(values, (*column)[i]); });
}

DataWrapper::IntList DataWrapper::GetNumbersByValues(std::string_view key, const IntList& values) const {
  const IntList* column = Ints(key);
  return RowsWhere(GetAllNumbers(), column ? &GetAllNumbers() : nullptr,
                   [&](size_t i) { return i < column->size() && Has(values, (*column)[i]); });
}

const DataWrapper::TextList& DataWrapper::GetFullStringData(std::string_view column) const {
  const TextList* list = Text(column);
  // The caller gets the stored column itself, or the shared empty list after a logged fault, so
  // the reference lasts no longer than this table.
  return list ? *list : kNoTexts;
}

const DataWrapper::IntList& DataWrapper::GetFullIntData(std::string_view column) const {
  const IntList* list = Ints(column);
  return list ? *list : kNoInts;
}

DataWrapper::TextList DataWrapper::GetValuesByKeyValue(std::string_view key, std::string_view value,
                                                       std::string_view targetKey) const {
  TextList out;
  const TextList* column = Text(key);
  const TextList* target = Text(targetKey);
  if (!column || !target) return out;
  // Pairs the two columns by index without consulting "Number", and stops at the end of the
  // shorter one.
  for (size_t i = 0; i < column->size() && i < target->size(); ++i)
    if ((*column)[i] == value) out.push_back((*target)[i]);
  return out;
}

DataWrapper::TextList DataWrapper::GetValuesByKeyValue(std::string_view key, int32_t value,
                                                       std::string_view targetKey) const {
  TextList out;
  // All three columns are looked up before the test, so each one that is missing gets its own log
  // entry.
  const TextList* rows = Text(key);
  const IntList* column = Ints(key);
  const TextList* target = Text(targetKey);
  if (!rows || !column || !target) return out;
  for (size_t i = 0; i < rows->size() && i < column->size() && i < target->size(); ++i)
    if ((*column)[i] == value) out.push_back((*target)[i]);
  return out;
}

DataWrapper::IntList DataWrapper::GetIntByKeyValue(std::string_view key, int32_t value, std::string_view targetKey) const {
  IntList out;
  const IntList* column = Ints(key);
  const IntList* target = Ints(targetKey);
  if (!column || !target) return out;
  for (size_t i = 0; i < column->size() && i < target->size(); ++i)
    if ((*column)[i] == value) out.push_back((*target)[i]);
  return out;
}

DataWrapper::IntList DataWrapper::GetIntBetween(std::string_view key, int32_t hi, int32_t lo) const {
  IntList out;
  if (const IntList* column = Ints(key))
    for (int32_t x : *column)
      if (lo <= x && x <= hi) out.push_back(x);
  return out;
}

int32_t DataWrapper::GetMaxIntValue(std::string_view key) const {
  const IntList* column = Ints(key);
  if (!column) return -1;
  // For an empty range max_element returns the end iterator, which must not be dereferenced.
  if (column->empty()) {
    Fault(key, "no value to take the largest of");
    return -1;
  }
  return *std::max_element(column->begin(), column->end());
}

float DataWrapper::GetMaxFloatValue(std::string_view key) const {
  const FloatList* column = Floats(key);
  if (!column) return 0.0f;
  if (column->empty()) {
    Fault(key, "no value to take the largest of");
    return 0.0f;
  }
  return *std::max_element(column->begin(), column->end());
}

// The output doubles as the record of what has been seen: 3, 1, 3, 2 gives 3, 1, 2. Each value is
// searched for in it, which suits short columns.
DataWrapper::TextList DataWrapper::GetValuesNotDuplicated(std::string_view key) const {
  TextList out;
  if (const TextList* column = Text(key))
    for (const auto& v : *column)
      if (!Has(out, v)) out.push_back(v);
  return out;
}

DataWrapper::IntList DataWrapper::GetIntValuesNotDuplicated(std::string_view key) const {
  IntList out;
  if (const IntList* column = Ints(key))
    for (int32_t v : *column)
      if (!Has(out, v)) out.push_back(v);
  return out;
}

int32_t DataWrapper::GetIdxValueFromOrderedList(IntList& values, int32_t idx) {
  if (values.empty() || idx < 0) {
    platform::Log::Error("GetIdxValueFromOrderedList: no element {} among {}", idx, values.size());
    return -1;
  }
  // Sorting happens only for an index in range. For {5, 9, 2}, index 1 sorts the list and returns
  // 5, while index 7 leaves it as it is and returns 2.
  if (static_cast<size_t>(idx) < values.size()) {
    std::sort(values.begin(), values.end());
    return values[idx];
  }
  return values.back();
}

float DataWrapper::GetIdxValueFromOrderedList(FloatList& values, int32_t idx) {
  // Sorts before the range check, so the caller's list is reordered even when the index is
  // rejected. An index past the end gives 0 here, not the last element as in the integer version.
  std::sort(values.begin(), values.end());
  if (idx < 0 || static_cast<size_t>(idx) >= values.size()) {
    platform::Log::Error("GetIdxValueFromOrderedList: no element {} among {}", idx, values.size());
    return 0.0f;
  }
  return values[idx];
}
