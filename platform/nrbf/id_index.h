// Object ids of a stream to small numbers (positions, new ids). Streams number their records
// from 1 up (inline records downwards from -1), so ids near zero sit in two flat tables and only
// an id far from the rest goes to a hash map: no heap node per id on the usual path, and a
// hostile id cannot make the tables large.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::nrbf {

class IdIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The value stored under `id`, or kNone.
  std::uint32_t Find(std::int32_t id) const {
    if (id > 0) {
      const auto i = static_cast<std::uint32_t>(id);
      if (i < positive_.size() && positive_[i] != kNone) return positive_[i];
    } else if (id < 0 && id != INT32_MIN) {
      const auto i = static_cast<std::uint32_t>(-id);
      if (i < negative_.size() && negative_[i] != kNone) return negative_[i];
    }
    // An id met while the tables were smaller stays in the map.
    if (far_.empty()) return kNone;
    auto it = far_.find(id);
    return it == far_.end() ? kNone : it->second;
  }

  // Stores `value` (not kNone) under `id`; false when the id already holds one.
  bool Insert(std::int32_t id, std::uint32_t value) {
    if (!far_.empty() && far_.count(id) != 0) return false;
    ++inserts_;
    std::uint32_t* slot = Slot(id);
    if (slot) {
      if (*slot != kNone) return false;
      *slot = value;
      return true;
    }
    return far_.emplace(id, value).second;
  }

  void Erase(std::int32_t id) {
    std::uint32_t* slot = Slot(id, /*grow=*/false);
    if (slot && *slot != kNone) *slot = kNone;
    else if (!far_.empty()) far_.erase(id);
  }

  // Room for about that many ids each way (records count up, inline ones down).
  void Reserve(std::size_t ids) {
    positive_.reserve(ids + 1);
    negative_.reserve(ids + 1);
  }

 private:
  // The flat slot of `id`, grown when the id is near the ones stored so far; nullptr otherwise.
  std::uint32_t* Slot(std::int32_t id, bool grow = true) {
    if (id == 0 || id == INT32_MIN) return nullptr;
    std::vector<std::uint32_t>& table = id > 0 ? positive_ : negative_;
    const std::size_t i = id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    if (i < table.size()) return &table[i];
    // Bounded by the ids ever stored, so that a few far ids cannot make the tables large.
    if (!grow || i > 4 * (inserts_ + 64)) return nullptr;
    table.resize(std::max(i + 1, table.size() * 2), kNone);
    return &table[i];
  }

  std::vector<std::uint32_t> positive_;
  std::vector<std::uint32_t> negative_;
  std::unordered_map<std::int32_t, std::uint32_t> far_;
  std::size_t inserts_ = 0;
};

}  // namespace platform::nrbf
