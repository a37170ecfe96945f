/*
 * Simulates bursts of particles as plain data that a renderer can read. Play emits the burst, and
 * OnUpdate then moves and ages the particles, drops the expired ones and advances the play clock,
 * restarting through Play when looping. Stopping only ends the play, while disabling also discards
 * the particles.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::VisitFields(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("playOnEnable", playOnEnable);
  v.Field("lifetime", lifetime);
  v.Field("speed", speed);
  v.Field("particleSize", particleSize);
  v.Field("burst", burst);
  v.Field("startColor", startColor);
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::NextUnit() {
  // Advances a 32-bit linear congruential generator that wraps on overflow. The top 24 bits fit a
  // float exactly, so the largest result is 16777215 / 16777216, still below 1.
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(std::int32_t count) {
  Vec3 origin = transform().position();
  for (std::int32_t i = 0; i < count; ++i) {
    // A uniform direction in the picture plane: hits are seen from the front.
    float a = NextUnit() * 6.2831853f;
    particles_.push_back({origin, Vec3{std::cos(a), std::sin(a), 0} * speed, 0});
  }
}

void ParticleSystem::OnUpdate() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  // Ageing and removal come before this return so that particles outlive a stopped play.
  if (!playing_) return;
  playTime_ += dt;
  if (playTime_ >= duration) {
    if (loop) Play();
    else playing_ = false;
  }
}

}  // namespace platform
