// Writes an object graph as one MS-NRBF stream. Records are renumbered as they are met: the root
// is 1, libraries and referenced records take the following numbers in the order they are first
// met (breadth first from the root), and inline records take the negated next number. A class
// whose name, library and member list were written before is written as ClassWithId.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nrbf/graph.h"

namespace platform::nrbf {

struct WriteResult {
  bool ok = false;
  std::vector<std::uint8_t> bytes;  // when ok
  std::string error;                // when not ok (a graph the format cannot hold)
};

WriteResult WriteStream(const Graph& graph);

}  // namespace platform::nrbf
