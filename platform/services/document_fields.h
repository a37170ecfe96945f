// The values a cloud document holds, and what a merge write may put in a field: a value, or a
// server-side increment of an integer field (a missing field counts as 0).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

// A stored field value: text (times are ISO text), 64-bit integer, double or boolean.
using DocumentValue = std::variant<std::string, std::int64_t, double, bool>;

// Adds `delta` to the field on the server, atomically with every other write.
struct FieldIncrement {
  std::int64_t delta = 0;  ///< amount to add; the field becomes an integer when it was not a number
  bool operator==(const FieldIncrement&) const = default;
};

// Sets the field only while the document does not hold it yet (a first-seen stamp), atomically
// with every other write.
struct FieldSetIfMissing {
  DocumentValue value;  ///< the value a missing field takes; a present field keeps its own
  bool operator==(const FieldSetIfMissing&) const = default;
};

// What a merge write puts into one field.
using FieldWrite = std::variant<std::string, std::int64_t, double, bool, FieldIncrement, FieldSetIfMissing>;

// Fields of one merge write, by field name.
using FieldWrites = std::map<std::string, FieldWrite>;

// A document read back: its fields by name.
using DocumentFields = std::map<std::string, DocumentValue>;

}  // namespace platform
