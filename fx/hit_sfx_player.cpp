/*
 * Plays hit sounds through one audio source owned by the player that holds Instance. OnCreate
 * claims that place, prepares the source and copies the config's skill entries into a map; OnStart
 * then preloads the clips. The static play calls reach everything through Instance. The map is a
 * snapshot, so skill entries changed later have no effect until BuildLookup runs again, while the
 * basic pool is read afresh at each hit.
 */
#include "fx/hit_sfx_player.h"

#include <vector>

#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

using platform::AudioClip;
using platform::AudioDataLoadState;

PLATFORM_REGISTER_COMPONENT(HitSfxPlayer)

platform::Handle<HitSfxPlayer> HitSfxPlayer::Instance;

namespace {
constexpr std::size_t kLookupRoom = 32;

void Preload(const std::shared_ptr<AudioClip>& clip) {
  if (clip && clip->loadState() == AudioDataLoadState::Unloaded) clip->LoadAudioData();
}
}  // namespace

void HitSfxPlayer::VisitFields(platform::FieldVisitor& v) { v.Field("config", config); }

void HitSfxPlayer::OnCreate() {
  // A player that fails the claim stops here and leaves any audio source on its object untouched.
  if (!platform::ClaimKeptInstance(Instance, this, {.removeComponentOnly = true})) return;
  // A source already on the object is reused, and the settings below overwrite its own.
  auto* source = object()->GetComponent<platform::AudioSource>();
  if (!source) source = object()->AddComponent<platform::AudioSource>();
  source->spatialBlend = 0;  // plain 2D sound
  source->playOnAwake = false;
  source->priority = 0;
  _audio = source;
  BuildLookup();
}

void HitSfxPlayer::OnStart() {
  if (!config) return;
  for (auto& clip : config->basicPool) Preload(clip);
  for (auto& entry : config->skillHits) Preload(entry.clip);
}

void HitSfxPlayer::OnDestroy() {
  platform::ReleaseKeptInstance(Instance, this);
}

void HitSfxPlayer::BuildLookup() {
  // Made even without a config: an empty map counts as built, so PlaySkillHit does not build it
  // again on each call.
  _skillLookup.emplace();
  _skillLookup->reserve(kLookupRoom);
  if (!config) return;
  // Assignment lets a later entry replace an earlier one. Entries without a clip are stored too,
  // which lets PlaySkillHit tell a silent skill from an unlisted one.
  for (auto& entry : config->skillHits) (*_skillLookup)[entry.skillIndex] = entry.clip;
}

void HitSfxPlayer::PlayBasicHit() {
  HitSfxPlayer* self = Instance.get();
  if (!self || !self->config || !self->_audio || self->config->basicPool.empty()) return;
  // Empty slots are left out before the roll, so it cannot land on one. The pointers refer to the
  // config's own entries and are used only within this call.
  std::vector<const std::shared_ptr<AudioClip>*> set;
  for (auto& clip : self->config->basicPool)
    if (clip) set.push_back(&clip);
  if (set.empty()) return;
  auto r = platform::Random::Range(0, static_cast<int>(set.size()));
  self->_audio->PlayOneShot(*set[static_cast<std::size_t>(r)]);
}

void HitSfxPlayer::PlaySkillHit(std::int32_t skillIndex) {
  HitSfxPlayer* self = Instance.get();
  if (!self || !self->config || !self->_audio) return;
  if (!self->_skillLookup) self->BuildLookup();
  auto it = self->_skillLookup->find(skillIndex);
  if (it == self->_skillLookup->end()) {
    PlayBasicHit();
    return;
  }
  if (it->second) self->_audio->PlayOneShot(it->second);
}
