// A small particle effect (hit sparks): a burst and an optional steady stream of dots flying
// out of the object in random directions, fading from one colour to another over their life.
// Simulated on game time, in world space; drawn as discs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/render/renderer.h"

namespace platform {

class ParticleSystem : public Renderer {
  PLATFORM_COMPONENT(ParticleSystem)

 public:
  float duration = 1;                  // seconds of game time one play emits for
  bool loop = false;                   // starts over at the end of `duration`
  bool playOnEnable = true;            // every activation starts a play
  float lifetime = 0.5f;               // seconds one particle lives
  float speed = 2;                     // world units per second at emission
  float particleSize = 0.2f;           // diameter in world units
  std::int32_t burst = 10;             // particles emitted when a play starts
  float rate = 0;                      // further particles per second while emitting
  float gravity = 0;                   // world units per second squared, downwards
  Color startColor = Color::White();   // at birth
  Color endColor = Color::Clear();     // at the end of its life

  // Starts a play from its beginning (emits the burst now). Keeps particles already flying.
  void Play();
  // Stops emitting; particles already flying live out their life.
  void Stop();
  // Removes every particle at once.
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // True while emitting or while particles are still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::int32_t particleCount() const { return static_cast<std::int32_t>(particles_.size()); }

  void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const override;
  void Write(std::uint32_t item, DrawItem& out) const override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
  };
  void Emit(std::int32_t count);
  float NextUnit();  // [0, 1): an own generator, so effects never shift the engine's random draws

  std::vector<Particle> particles_;
  // The latest Prepare's: where each particle shown lands, its size on the screen and colour.
  struct Shown {
    Vec3 onScreen;
    float pixels;
    Color color;
  };
  mutable std::vector<Shown> prepared_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace platform
