// A map that enumerates its entries in insertion order, as the save's hash maps do (no map of
// the save ever loses an entry, so the runtime's enumeration order is the order of adding).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // The value under key, or nullptr.
  V* Find(const K& key) {
    auto it = Position(key);
    return it == index_.end() || key < it->first ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  // The value under key, or fallback when the key is missing.
  V Get(const K& key, V fallback = V{}) const {
    const V* v = Find(key);
    return v ? *v : fallback;
  }
  // Appends a new entry; false (and nothing changes) when the key is already there.
  bool Add(K key, V value) {
    auto it = Position(key);
    if (it != index_.end() && !(key < it->first)) return false;
    index_.emplace(it, key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // Room for that many entries.
  void reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }
  // Replaces the value under key, or appends a new entry.
  void Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }
  // The value under key, appended with a default value when missing.
  V& operator[](const K& key) {
    if (!Contains(key)) Add(key, V{});
    return *Find(key);
  }

  // Drops every entry; the map itself lives on, so those who keep a reference see it empty.
  void clear() {
    entries_.clear();
    index_.clear();
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  // The first index entry whose key is not below key.
  auto Position(const K& key) {
    return std::lower_bound(index_.begin(), index_.end(), key, [](const auto& e, const K& k) { return e.first < k; });
  }
  auto Position(const K& key) const { return const_cast<OrderedMap*>(this)->Position(key); }

  std::vector<Entry> entries_;
  // Each key with its entry's position, sorted by key: the save's maps take their keys mostly in
  // rising order, so an entry usually goes to the end.
  std::vector<std::pair<K, std::size_t>> index_;
};
