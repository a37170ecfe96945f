/*
 * Formats the callback objects as one line of key=value text; revenue, where present, has six
 * decimals, so 0.01 prints as 0.010000, and an empty placement reads "none".
 */
#include "platform/services/ad_types.h"

#include <fmt/format.h>

namespace platform {

std::string AdInfo::ToString() const {
  return fmt::format("adUnitId={}, format={}, network={}, placement={}, revenue={:.6f}", adUnitId, adFormat,
                     networkName, placement.empty() ? "none" : placement, revenue);
}

std::string AdError::ToString() const { return fmt::format("code={}, message={}", code, message); }

std::string ImpressionData::ToString() const {
  return fmt::format("adUnitId={}, format={}, network={}, placement={}, revenue={:.6f}", adUnitId, adFormat,
                     networkName, placement.empty() ? "none" : placement, revenue);
}

}  // namespace platform
