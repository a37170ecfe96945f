// Marks that the first scene has loaded (the app calls Boot once then).
#pragma once

namespace Velmora::Perf {

class PerfRuntimeBootstrap {
 public:
  static void Boot() { s_Bootstrapped = true; }
  static bool bootstrapped() { return s_Bootstrapped; }
  static void ResetStatics() { s_Bootstrapped = false; }

 private:
  static inline bool s_Bootstrapped = false;
};

}  // namespace Velmora::Perf
