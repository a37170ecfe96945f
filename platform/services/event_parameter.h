// One named parameter of an analytics event: text, a 64-bit integer or a double.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

using EventParameterValue = std::variant<std::string, std::int64_t, double>;

struct EventParameter {
  std::string name;           ///< the parameter's name, as the event catalogue spells it
  EventParameterValue value;  ///< its typed value
  bool operator==(const EventParameter&) const = default;
};

}  // namespace platform
