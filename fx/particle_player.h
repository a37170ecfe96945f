// Plays the numbered particle effects (hit, skill and extra families): templates loaded by
// resource name on first use, cached, and copied from the object pool; each copy goes back to
// the pool by its own lifetime. Every call does nothing without the live player or a template.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Object;
}

class ParticlePlayer : public platform::Component {
  PLATFORM_COMPONENT(ParticlePlayer)

 public:
  using TemplateRef = std::shared_ptr<platform::Template>;
  using Cache = std::optional<std::unordered_map<std::string, TemplateRef>>;

  static platform::Handle<ParticlePlayer> pp;  // the live player, or none

  TemplateRef basicHitParticle;  // the basic hit effect (designer)

  // The number n of a call is 0-based: the effect's name carries n + 1 as two digits.
  static void PlayBasicHitParticle(platform::Vec3 position, platform::Quat rotation);
  // "Prefabs/Particles/Hit/Hit{n+1}", falling back to "Hit00"; at a world pose, no parent.
  static void PlayHitParticle(std::int32_t n, platform::Vec3 position = {}, platform::Quat rotation = {});
  // "Prefabs/Skills/Skill{n+1}" at a world pose.
  static void PlaySkillParticle(std::int32_t n, platform::Vec3 position = {}, platform::Quat rotation = {});
  // "Prefabs/Particles/Particle{n+1}" attached to `parent` at its origin, turned to a world rotation.
  static void PlayExtraParticle(std::int32_t n, platform::Object* parent, platform::Quat rotation = {});
  // The same under `parent` (may be none), at a world position with no local rotation.
  static void PlayExtraParticle(std::int32_t n, platform::Object* parent, platform::Vec3 position);

  // Starts every particle system of a copy (its children included).
  static void PlayCopy(platform::Object* copy);

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // The template folder + "/" + name, from the cache or loaded (only found ones are cached).
  static TemplateRef LoadAndCache(Cache& cache, const std::string& folder, const std::string& name);
  TemplateRef HitTemplate(std::int32_t n);

  Cache hitPrefabs;
  Cache extraParticles;
  Cache skillPrefabs;
};
