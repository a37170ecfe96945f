// A sound source on an object: plays clips once over each other (one-shots). Positional
// sound is not simulated; `spatialBlend` is kept for the designers (0 = plain 2D sound).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component_types.h"

namespace platform {

class AudioSource : public Component {
  PLATFORM_COMPONENT(AudioSource)

 public:
  std::shared_ptr<AudioClip> clip;  // played once on every enable when `playOnAwake`; may be none
  bool playOnAwake = true;          // false: sounds only when asked
  float volume = 1;                 // 0..1, scales every play
  float spatialBlend = 0;           // 0 = 2D, 1 = fully positional
  std::int32_t priority = 128;      // 0 = highest, 256 = lowest

  // Plays `c` once at volume × `volumeScale`, loading its data first if needed. Nothing for
  // none, a clip that fails to load, or a source that is not active and enabled.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
};

}  // namespace platform
