// One balance table: the columns of a CSV resource with rows keyed by the integer "Number"
// column, integer and float copies of chosen columns, and lookups by row number.
//
// Lookups scan the rows in file order on every call (the tables have some tens of rows).
// A number the table lacks reads as "" (text), -1 (integer) or 0 (float). A column the table
// lacks, or one shorter than the row a lookup reaches, is logged as a fault and reads the same.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv_reader.h"
#include "core/table_error.h"

class DataWrapper {
 public:
  using IntList = std::vector<int32_t>;
  using FloatList = std::vector<float>;
  using TextList = std::vector<std::string>;

  // --- Building. Every step reports the first fault by table, column and row.

  // Wraps the columns read from the resource `table` and converts "Number" to integers.
  static TableResult<DataWrapper> Create(std::string table, ColumnMap d);
  // Reads the resource at `path` (CSVReader::ReadCSV) and wraps it.
  static TableResult<DataWrapper> Load(std::string_view path);

  // Integer copy of a column; fails for a missing column, a column without one cell per row,
  // a cell that is not an integer, or a column converted before.
  TableStatus ValuesToInt(std::string_view key);
  // Float copy of a column (cells trimmed first); fails as ValuesToInt does.
  TableStatus ValuesToFloat(std::string_view key);
  // ValuesToInt for an optional column: nothing when the column is absent or already converted.
  TableStatus TryValuesToInt(std::string_view key);
  // Checks that a text column exists and has one cell per row.
  TableStatus RequireColumn(std::string_view key) const;
  // Checks that no row number occurs twice.
  TableStatus RequireUniqueNumbers() const;

  const std::string& table() const { return table_; }
  bool HasColumn(std::string_view key) const { return data.find(key) != data.end(); }
  bool HasIntColumn(std::string_view key) const { return dataInt.find(key) != dataInt.end(); }
  bool HasFloatColumn(std::string_view key) const { return dataFloat.find(key) != dataFloat.end(); }

  // --- Row lookups by number.

  const IntList& GetAllNumbers() const;
  // Text cell of the first / last row with that number; "" when none.
  const std::string& GetValueByNumber(std::string_view key, int32_t num) const;
  const std::string& GetStringValueByNumber(std::string_view key, int32_t num) const;
  // Integer of the first row with that number; -1 when none.
  int32_t GetIntValueByNumber(std::string_view key, int32_t num) const;
  // Float of the last row with that number; 0 when none.
  float GetFloatValueByNumber(std::string_view key, int32_t num) const;

  // Values of column `key` of every row whose number is in `nums`, in file order, each row once.
  IntList GetIntValuesByNumbers(std::string_view key, const IntList& nums) const;
  TextList GetStringValuesByNumbers(std::string_view key, const IntList& nums) const;
  FloatList GetFloatValuesByNumbers(std::string_view key, const IntList& nums) const;

  // Numbers of the rows whose integer / cell in `key` equals `value`, in file order.
  IntList GetNumbersFromKeyValue(std::string_view key, int32_t value) const;
  IntList GetNumbersFromKeyValue(std::string_view key, std::string_view value) const;
  // Numbers of the rows whose cell in `key` contains `value` (case-sensitive).
  IntList GetNumbersFromKeyValueContainString(std::string_view key, std::string_view value) const;
  // Numbers of the rows whose cell / integer in `key` is one of `values`.
  IntList GetNumbersByValues(std::string_view key, const TextList& values) const;
  IntList GetNumbersByValues(std::string_view key, const IntList& values) const;

  // --- Whole columns and scans by value (the tables do not need these; they complete the store).

  const TextList& GetFullStringData(std::string_view column) const;
  const IntList& GetFullIntData(std::string_view column) const;
  // Cells of `targetKey` of the rows whose cell in `key` equals `value`.
  TextList GetValuesByKeyValue(std::string_view key, std::string_view value, std::string_view targetKey) const;
  // Cells of `targetKey` of the rows whose integer in `key` equals `value` (as many rows as
  // the text column `key` has).
  TextList GetValuesByKeyValue(std::string_view key, int32_t value, std::string_view targetKey) const;
  // Integers of `targetKey` of the rows whose integer in `key` equals `value`.
  IntList GetIntByKeyValue(std::string_view key, int32_t value, std::string_view targetKey) const;
  // Integers x of column `key` with lo <= x <= hi, in file order (upper bound first).
  IntList GetIntBetween(std::string_view key, int32_t hi, int32_t lo) const;
  // Largest value of a column; -1 / 0 (logged) for an empty column.
  int32_t GetMaxIntValue(std::string_view key) const;
  float GetMaxFloatValue(std::string_view key) const;
  // Distinct values in order of first appearance.
  TextList GetValuesNotDuplicated(std::string_view key) const;
  IntList GetIntValuesNotDuplicated(std::string_view key) const;

  // idx < count: sorts `values` ascending in place and returns element idx; otherwise the last
  // element in its current order. -1 (logged) for an empty list or a negative idx.
  static int32_t GetIdxValueFromOrderedList(IntList& values, int32_t idx);
  // Sorts `values` ascending in place and returns element idx; 0 (logged) when idx is outside.
  static float GetIdxValueFromOrderedList(FloatList& values, int32_t idx);

 private:
  DataWrapper(std::string table, ColumnMap d) : table_(std::move(table)), data(std::move(d)) {}

  const TextList* Text(std::string_view key) const;
  const IntList* Ints(std::string_view key) const;
  const FloatList* Floats(std::string_view key) const;
  TableStatus CheckConvertible(std::string_view key, bool isInt) const;
  void Fault(std::string_view key, std::string_view what) const;
  int32_t FirstRow(int32_t num) const;
  int32_t LastRow(int32_t num) const;

  std::string table_;
  ColumnMap data;                                     ///< cells as read
  std::map<std::string, IntList, std::less<>> dataInt;     ///< "Number" and every converted column
  std::map<std::string, FloatList, std::less<>> dataFloat; ///< columns converted to floats
};
