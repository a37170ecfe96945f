// A picture made at run time (a video frame): RGBA pixels in memory that change in place. A
// renderer keeps one texture per picture and uploads it again when `version` moves on.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PixelImage {
  int width = 0;                      // pixels; 0 while there is nothing to show
  int height = 0;
  std::vector<std::uint8_t> rgba;     // rows from the top, 4 bytes a pixel (R, G, B, A)
  std::uint64_t version = 0;          // bumped on every change of the pixels

  bool empty() const { return width <= 0 || height <= 0; }
  // Nothing to show (the picture draws nothing), counted as a change.
  void Clear() {
    width = height = 0;
    rgba.clear();
    ++version;
  }
};

}  // namespace platform
