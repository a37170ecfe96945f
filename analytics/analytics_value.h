// The loosely typed values the analytics calls carry (event parameters and document fields), and
// the small insertion-ordered map of them that callers fill, pass and reuse.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Velmora::Analytics {

// An enumeration value; it travels as its name.
struct EnumValue {
  std::string name;  ///< the enumerator's name ("Gold")
  bool operator==(const EnumValue&) const = default;
};

// Any other value, with the text form it shows as.
struct OtherValue {
  std::string text;  ///< what the value prints as
  bool operator==(const OtherValue&) const = default;
};

// A document field the server sets only while the document does not hold it yet (a first-seen
// stamp); sent in an event it is plain text.
struct TextIfMissing {
  std::string text;  ///< the value written when the field is absent
  bool operator==(const TextIfMissing&) const = default;
};

// One value: none, text, boolean, one of the integer widths, double, float, or the text-only
// kinds above. Built implicitly from the usual C++ types, keeping their exact width.
class AnalyticsValue {
 public:
  using Storage = std::variant<std::monostate, std::string, bool, std::int64_t, std::int32_t, std::int16_t,
                               std::uint8_t, double, float, std::int8_t, std::uint16_t, std::uint32_t,
                               std::uint64_t, char, EnumValue, OtherValue, TextIfMissing>;

  AnalyticsValue() = default;
  AnalyticsValue(std::nullptr_t) {}
  AnalyticsValue(const char* text) {
    if (text) value_ = std::string(text);
  }
  AnalyticsValue(std::string text) : value_(std::move(text)) {}
  AnalyticsValue(std::string_view text) : value_(std::string(text)) {}
  AnalyticsValue(EnumValue v) : value_(std::move(v)) {}
  AnalyticsValue(OtherValue v) : value_(std::move(v)) {}
  AnalyticsValue(TextIfMissing v) : value_(std::move(v)) {}

  // Arithmetic types keep their width; `long long` and `long` both count as 64-bit.
  template <class T>
    requires std::is_arithmetic_v<T>
  AnalyticsValue(T v) {
    if constexpr (std::is_same_v<T, bool>) value_ = v;
    else if constexpr (std::is_same_v<T, char>) value_ = v;
    else if constexpr (std::is_same_v<T, double>) value_ = v;
    else if constexpr (std::is_same_v<T, float>) value_ = v;
    else if constexpr (std::is_floating_point_v<T>) value_ = static_cast<double>(v);
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 8) value_ = static_cast<std::int64_t>(v);
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 4) value_ = static_cast<std::int32_t>(v);
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 2) value_ = static_cast<std::int16_t>(v);
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 1) value_ = static_cast<std::int8_t>(v);
    else if constexpr (sizeof(T) == 8) value_ = static_cast<std::uint64_t>(v);
    else if constexpr (sizeof(T) == 4) value_ = static_cast<std::uint32_t>(v);
    else if constexpr (sizeof(T) == 2) value_ = static_cast<std::uint16_t>(v);
    else value_ = static_cast<std::uint8_t>(v);
  }

  // An enumeration value by its name.
  static AnalyticsValue Enum(std::string name) { return AnalyticsValue(EnumValue{std::move(name)}); }

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& storage() const { return value_; }
  bool operator==(const AnalyticsValue&) const = default;

 private:
  Storage value_;
};

// A string -> value map that enumerates in insertion order; setting a present key replaces its
// value in place. Small maps (a handful of entries) are searched linearly.
class AnalyticsMap {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsMap() = default;
  AnalyticsMap(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) Set(e.first, e.second);
  }

  void Set(std::string_view key, AnalyticsValue value) {
    for (auto& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.emplace_back(std::string(key), std::move(value));
  }
  const AnalyticsValue* Find(std::string_view key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  void Clear() { entries_.clear(); }
  void Reserve(std::size_t n) { entries_.reserve(n); }
  std::size_t Capacity() const { return entries_.capacity(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const AnalyticsMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace Velmora::Analytics
