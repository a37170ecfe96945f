/*
 * Turns an effect number into a resource name, gets its template through a cache per family, takes
 * a copy from the pool, poses it and starts its particle systems. The static calls reach their
 * state through the live player's handle, which creation claims and destruction releases. The
 * caches get their maps only in the start step, so a numbered call before it plays nothing, while
 * the basic hit needs only its designer-set template.
 */
#include "fx/particle_player.h"

#include "core/util.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"

using platform::Object;
using platform::Quat;
using platform::Vec3;

PLATFORM_REGISTER_COMPONENT(ParticlePlayer)

platform::Handle<ParticlePlayer> ParticlePlayer::pp;

namespace {
// Names each cache can take before its hash table has to grow.
constexpr std::size_t kCacheRoom = 32;
}

void ParticlePlayer::VisitFields(platform::FieldVisitor& v) { v.Field("basicHitParticle", basicHitParticle); }

void ParticlePlayer::OnCreate() {
  if (!platform::ClaimKeptInstance(pp, this, {.removeComponentOnly = true})) return;
}

void ParticlePlayer::OnStart() {
  for (Cache* c : {&hitPrefabs, &extraParticles, &skillPrefabs}) {
    c->emplace();
    (*c)->reserve(kCacheRoom);
  }
}

void ParticlePlayer::OnDestroy() {
  platform::ReleaseKeptInstance(pp, this);
}

ParticlePlayer::TemplateRef ParticlePlayer::LoadAndCache(Cache& cache, const std::string& folder,
                                                         const std::string& name) {
  if (!cache || name.empty()) return nullptr;
  if (auto it = cache->find(name); it != cache->end()) return it->second;
  auto t = platform::Resources::Load<platform::Template>(folder + "/" + name);
  // A failed load leaves no entry, so the same name is looked up again at the next call.
  if (t) cache->emplace(name, t);
  return t;
}

// n = 4 asks for "Hit05"; without such a template it uses "Hit00", which is cached under its own
// name and so shared by the numbers that have none.
ParticlePlayer::TemplateRef ParticlePlayer::HitTemplate(std::int32_t n) {
  const std::string folder = "Prefabs/Particles/Hit";
  if (auto t = LoadAndCache(hitPrefabs, folder, "Hit" + Util::GetTwoDigits(n + 1))) return t;
  return LoadAndCache(hitPrefabs, folder, "Hit00");
}

void ParticlePlayer::PlayCopy(Object* copy) {
  if (!copy) return;
  for (auto* ps : copy->GetComponentsInChildren<platform::ParticleSystem>()) ps->Play();
}

void ParticlePlayer::PlayBasicHitParticle(Vec3 position, Quat rotation) {
  ParticlePlayer* self = pp.get();
  if (!self || !self->basicHitParticle) return;
  PlayCopy(ObjectPoolController::GetInstance(self->basicHitParticle, position, rotation, nullptr));
}

void ParticlePlayer::PlayHitParticle(std::int32_t n, Vec3 position, Quat rotation) {
  ParticlePlayer* self = pp.get();
  if (!self) return;
  auto t = self->HitTemplate(n);
  if (!t) return;
  PlayCopy(ObjectPoolController::GetInstance(t, position, rotation, nullptr));
}

void ParticlePlayer::PlaySkillParticle(std::int32_t n, Vec3 position, Quat rotation) {
  ParticlePlayer* self = pp.get();
  if (!self) return;
  auto t = LoadAndCache(self->skillPrefabs, "Prefabs/Skills", "Skill" + Util::GetTwoDigits(n + 1));
  if (!t) return;
  Object* copy = ObjectPoolController::GetInstance(t);
  if (!copy) return;
  // The pose is set before PlayCopy, so the systems start emitting at the new place and not where
  // the copy was last used.
  copy->transform().SetPositionAndRotation(position, rotation);
  PlayCopy(copy);
}

void ParticlePlayer::PlayExtraParticle(std::int32_t n, Object* parent, Quat rotation) {
  ParticlePlayer* self = pp.get();
  if (!self) return;
  auto t = LoadAndCache(self->extraParticles, "Prefabs/Particles", "Particle" + Util::GetTwoDigits(n + 1));
  if (!t) return;
  Object* copy = ObjectPoolController::GetInstance(t, parent);
  if (!copy) return;
  copy->transform().SetLocalPosition({});
  copy->transform().SetRotation(rotation);
  PlayCopy(copy);
}

// A call with two arguments picks the rotation version, because only that one has a default for
// its last parameter.
void ParticlePlayer::PlayExtraParticle(std::int32_t n, Object* parent, Vec3 position) {
  ParticlePlayer* self = pp.get();
  if (!self) return;
  auto t = LoadAndCache(self->extraParticles, "Prefabs/Particles", "Particle" + Util::GetTwoDigits(n + 1));
  if (!t) return;
  Object* copy = ObjectPoolController::GetInstance(t);
  if (!copy) return;
  // The parent comes first, because the local rotation set next is measured against it; the world
  // position then holds wherever the parent stands.
  copy->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  copy->transform().SetLocalRotation({});
  copy->transform().SetPosition(position);
  PlayCopy(copy);
}
