// Reads one MS-NRBF stream into an object graph. The stream is outside input: every length,
// count and id is checked against what remains of the bytes, unknown ids and malformed records
// are refused, and nothing is allocated beyond a small multiple of the input's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/graph.h"

namespace platform::nrbf {

struct ReadResult {
  bool ok = false;
  Graph graph;            // when ok
  std::string error;      // when not ok: what was wrong and at which byte offset
  std::size_t used = 0;   // bytes up to and including the message end; later bytes are ignored
};

// Limits on what one stream may make the reader build.
struct ReadLimits {
  int maxNesting = 64;  // inline records inside inline records
};

ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace platform::nrbf
