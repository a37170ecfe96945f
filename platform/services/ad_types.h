// What the local ad network hands to its callbacks: the ad's info, an error, a reward and an
// impression, each with the text form that logs print. A callback may get none of them (a null
// pointer); AdText prints "(null)" for that.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The ad a callback is about.
struct AdInfo {
  std::string adUnitId;     ///< the ad unit the ad was loaded for
  std::string adFormat;     ///< "REWARDED", "INTERSTITIAL" or "BANNER"
  std::string networkName;  ///< the network that filled it ("LocalNetwork")
  std::string placement;    ///< the placement it was shown with, "" when none
  double revenue = 0;       ///< what the impression earned, in dollars

  std::string ToString() const;
};

// Why a call failed.
struct AdError {
  std::int32_t code = 0;  ///< the network's error code
  std::string message;    ///< what went wrong, for people

  std::string ToString() const;
};

// What a rewarded ad grants, as the ad unit is set up on the network.
struct AdReward {
  std::string name;
  std::int32_t amount = 0;
};

// One paid impression.
struct ImpressionData {
  std::string adUnitId;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;

  std::string ToString() const;
};

// The text form of a callback's object, or "(null)" when it came without one.
template <class T>
std::string AdText(const T* value) {
  return value ? value->ToString() : std::string("(null)");
}

}  // namespace platform
