#include "platform/nrbf/store.h"

#include <algorithm>

namespace platform::nrbf {

void* Store::AllocateInNewBlock(std::size_t bytes, std::size_t align) {
  const std::size_t size = std::max(next_, bytes + align);
  next_ = std::max(next_, size) * 2;
  // Not cleared: every user writes what it takes before reading it.
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  free_ = blocks_.back().get();
  end_ = free_ + size;
  return Allocate(bytes, align);
}

}  // namespace platform::nrbf
