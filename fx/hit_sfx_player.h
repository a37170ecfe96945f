// Plays one-shot hit sounds: a random basic hit, or the sound a skill has in the designers'
// HitSfxConfig. Calls do nothing without the live player, its config or its sound source.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "fx/hit_sfx_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class HitSfxPlayer : public platform::Component {
  PLATFORM_COMPONENT(HitSfxPlayer)

 public:
  static platform::Handle<HitSfxPlayer> Instance;  // the live player, or none

  std::shared_ptr<HitSfxConfig> config;  // designer

  // One random set clip of the basic pool.
  static void PlayBasicHit();
  // The skill's clip; a skill without an entry gets a basic hit, an entry without a clip silence.
  static void PlaySkillHit(std::int32_t skillIndex);

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void BuildLookup();

  platform::Handle<platform::AudioSource> _audio;
  std::optional<std::unordered_map<std::int32_t, std::shared_ptr<platform::AudioClip>>> _skillLookup;
};
