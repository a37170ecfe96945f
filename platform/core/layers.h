// Named layers (0..31). "Default" is 0 and "UI" is 5; any other name gets the next free number
// the first time it is asked for, so templates and code agree without a central list.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Layers {
 public:
  // The number of a layer name, assigning one if new; -1 when all 32 are taken or the name is empty.
  static int NameToLayer(std::string_view name);
  // "" for an unassigned number.
  static std::string LayerToName(int layer);
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
};

}  // namespace platform
