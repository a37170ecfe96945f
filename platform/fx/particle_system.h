// A small particle effect (hit sparks): a burst of dots flying out of the object in random
// directions when a play starts, simulated on game time in world space. A play emits for
// `duration` seconds and then ends unless it loops. The particle list is kept for a renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/math.h"

namespace platform {

class ParticleSystem : public Component {
  PLATFORM_COMPONENT(ParticleSystem)

 public:
  float duration = 1;                 // seconds of game time one play lasts
  bool loop = false;                  // starts over (with a new burst) at the end of `duration`
  bool playOnEnable = true;           // every activation starts a play
  float lifetime = 0.5f;              // seconds one particle lives
  float speed = 2;                    // world units per second at emission
  float particleSize = 0.2f;          // diameter in world units
  std::int32_t burst = 10;            // particles emitted when a play starts
  Color startColor = Color::White();  // at birth

  struct Particle {
    Vec3 position;  // world
    Vec3 velocity;  // world units per second
    float age = 0;  // seconds since birth
  };

  // Starts a play from its beginning (emits the burst now). Keeps particles already flying.
  void Play();
  // Stops the play; particles already flying live out their life.
  void Stop();
  // Removes every particle at once.
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // True while playing or while particles are still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::int32_t particleCount() const { return static_cast<std::int32_t>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Emit(std::int32_t count);
  float NextUnit();  // [0, 1): an own generator, so effects never shift the engine's random draws

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace platform
