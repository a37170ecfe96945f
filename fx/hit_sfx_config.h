// The designers' hit-sound table: a pool of basic hit sounds and the sound of each skill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/data_asset.h"
#include "platform/audio/audio_clip.h"

struct SkillHitSfxEntry {
  std::int32_t skillIndex = 0;               // the skill number − 1
  std::shared_ptr<platform::AudioClip> clip;  // none: that skill's hits are silent

  void VisitFields(platform::FieldVisitor& v) {
    v.Field("skillIndex", skillIndex);
    v.Field("clip", clip);
  }
};

class HitSfxConfig : public platform::DataAsset {
  PLATFORM_DATA_ASSET(HitSfxConfig)

 public:
  std::vector<std::shared_ptr<platform::AudioClip>> basicPool;  // entries may be none
  std::vector<SkillHitSfxEntry> skillHits;                      // a later entry of a skill wins

  void VisitFields(platform::FieldVisitor& v) override {
    v.Field("basicPool", basicPool);
    v.Field("skillHits", skillHits);
  }
};
