// Memory for one graph's values, text and lists: handed out in order from blocks that grow, and
// let go of all at once with the store. StoreAllocator takes from a store, or from the heap when
// made without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::nrbf {

class Store {
 public:
  // The first block holds `firstBlock` bytes; each later one twice the one before (or what is asked).
  explicit Store(std::size_t firstBlock = 4096) : next_(firstBlock > 0 ? firstBlock : 4096) {}
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  void* Allocate(std::size_t bytes, std::size_t align) {
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(free_) + align - 1) & ~(std::uintptr_t{align} - 1);
    if (free_ != nullptr && bytes <= static_cast<std::size_t>(end_ - free_) &&
        at - reinterpret_cast<std::uintptr_t>(free_) <= static_cast<std::size_t>(end_ - free_) - bytes) {
      free_ = reinterpret_cast<char*>(at + bytes);
      return reinterpret_cast<void*>(at);
    }
    return AllocateInNewBlock(bytes, align);
  }

 private:
  void* AllocateInNewBlock(std::size_t bytes, std::size_t align);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the rest of the newest block
  char* end_ = nullptr;
  std::size_t next_;      // the size of the next block
};

// What a list or a text takes its memory from. A list that is moved takes its store along; a copy
// lives on the heap. Giving memory back to a store does nothing: it goes with the store.
template <class T>
class StoreAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  StoreAllocator() = default;
  explicit StoreAllocator(Store* store) : store_(store) {}
  template <class U>
  StoreAllocator(const StoreAllocator<U>& other) : store_(other.store()) {}

  T* allocate(std::size_t n) {
    return store_ ? static_cast<T*>(store_->Allocate(n * sizeof(T), alignof(T))) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (!store_) std::allocator<T>().deallocate(p, n);
  }
  StoreAllocator select_on_container_copy_construction() const { return {}; }
  Store* store() const { return store_; }
  friend bool operator==(const StoreAllocator& a, const StoreAllocator& b) { return a.store_ == b.store_; }

 private:
  Store* store_ = nullptr;
};

}  // namespace platform::nrbf
