// A text resource: the file's UTF-8 text with any byte-order mark removed.
#pragma once

#include <string>

#include "platform/core/resource.h"

namespace platform {

class TextAsset : public Resource {
 public:
  std::string text;
};

// Drops a leading UTF-8 byte-order mark.
std::string StripBom(std::string text);

}  // namespace platform
