/*
 * Simulates short-lived dots in world space and draws each as a disc. Play emits the burst, and
 * OnUpdate moves and expires particles before it emits the steady stream. Stopping ends only the
 * emission, whereas disabling also removes the particles. For each view Prepare fills prepared_
 * with what is visible and adds keys that index it, and Write reads those entries back in whatever
 * order the sort settled.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("playOnEnable", playOnEnable);
  v.Field("lifetime", lifetime);
  v.Field("speed", speed);
  v.Field("particleSize", particleSize);
  v.Field("burst", burst);
  v.Field("rate", rate);
  v.Field("gravity", gravity);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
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
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

// Keeps the top 24 bits of the state and divides by 2^24, which a float holds exactly, so the
// result never rounds up to 1. Play does not reset the seed, so successive bursts differ.
float ParticleSystem::NextUnit() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(std::int32_t count) {
  Vec3 origin = transform().position();
  for (std::int32_t i = 0; i < count; ++i) {
    // A uniform direction on the sphere.
    float z = NextUnit() * 2 - 1;
    float a = NextUnit() * 6.2831853f;
    // The radius of the sphere's cross-section at height z, which keeps the direction at length 1:
    // z = 0.6 gives r = 0.8.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    particles_.push_back({origin, Vec3{r * std::cos(a), r * std::sin(a), z} * speed, 0});
  }
}

void ParticleSystem::OnUpdate() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in this step's move.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  if (rate > 0) {
    emitDebt_ += rate * dt;
    auto n = static_cast<std::int32_t>(std::floor(emitDebt_));
    // The fraction carries over to later frames: at rate 25 and dt 0.05 the debt is 1.25, so one
    // particle leaves and 0.25 stays.
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (playTime_ >= duration) {
    if (loop) Play();
    else playing_ = false;
  }
}

void ParticleSystem::Prepare(const RenderView& view, std::vector<DrawKey>& keys) const {
  prepared_.clear();
  const Color tint = MaterialTint();
  // Four particles at a time: where each lands, and where a point a particle's size above it
  // lands, for its size on the screen (as PixelsAt measures it).
  const Vec3 rise = view.up * particleSize;
  for (std::size_t first = 0; first < particles_.size(); first += 4) {
    const std::size_t n = std::min<std::size_t>(4, particles_.size() - first);
    Vec3 at[4], above[4], onScreen[4], aboveOnScreen[4];
    for (std::size_t i = 0; i < 4; ++i) {
      // The last group may be short; its spare places are filled with the origin and never read
      // back.
      at[i] = i < n ? particles_[first + i].position : Vec3{};
      above[i] = at[i] + rise;
    }
    view.WorldToScreenFour(at, onScreen);
    view.WorldToScreenFour(above, aboveOnScreen);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 s = onScreen[i];
      if (s.z <= 0) continue;
      const float px = Vec2::Distance(s.xy(), aboveOnScreen[i].xy());
      if (px < 0.5f || !view.Overlaps(s.xy(), {px, px})) continue;
      const Particle& p = particles_[first + i];
      const Color c = Tint(Color::Lerp(startColor, endColor, lifetime > 0 ? Clamp01(p.age / lifetime) : 1), tint);
      // The index is taken before the push, so it names the entry added next. Skipped particles
      // get no entry, so it can differ from the particle's own index.
      AddKey(keys, s.z, static_cast<std::uint32_t>(prepared_.size()));
      prepared_.push_back({s, px, c});
    }
  }
}

void ParticleSystem::Write(std::uint32_t index, DrawItem& item) const {
  const Shown& p = prepared_[index];
  StartItem(item, DrawKind::Circle);
  item.center = p.onScreen.xy();
  item.size = {p.pixels, p.pixels};
  item.depth = p.onScreen.z;
  item.color = p.color;
}

}  // namespace platform
