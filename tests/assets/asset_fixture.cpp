/*
 * Holds the step list that the probes share and registers both types by name.
 */
#include "tests/assets/asset_fixture.h"

namespace assettest {
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
}  // namespace assettest

using assettest::EarlyProbe;
using assettest::Probe;
PLATFORM_REGISTER_COMPONENT(Probe)
PLATFORM_REGISTER_COMPONENT(EarlyProbe)
