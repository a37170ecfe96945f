// Pre-creates one pooled copy of every particle and skill effect when the first scene starts,
// a few templates per frame, so the first hits of a battle make no new objects.
#pragma once

#include <cstdint>

#include "platform/core/component_types.h"
#include "platform/core/math.h"

class ParticlePoolEffectWarmup : public platform::Component {
  PLATFORM_COMPONENT(ParticlePoolEffectWarmup)

 public:
  bool warmupOnStart = true;                 // false: no warm-up at all
  bool onlyOncePerApplicationSession = true;  // true: scenes after the first warmed one skip it
  std::int32_t prefabsPerFrame = 2;          // templates per frame (at least 1)

  static constexpr platform::Vec3 k_HidePos{5000, 5000, 0};  // where the warmed copies play

  // Set once a warm-up finished in this process with onlyOncePerApplicationSession.
  static bool sessionComplete() { return s_SessionComplete; }
  // Back to no warm-up finished.
  static void ResetStatics() { s_SessionComplete = false; }

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;

 private:
  platform::Routine Warmup();

  static inline bool s_SessionComplete = false;
};
