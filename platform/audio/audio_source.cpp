/*
 * Plays clips for an object, on enable or on request. Each play checks the source, makes sure the
 * clip is decoded, then passes the scaled volume to OneShotAudio.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/one_shot_audio.h"
#include "platform/core/fields.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(AudioSource)

namespace {
// Clips load by path wherever a source can be named.
[[maybe_unused]] const bool kindsRegistered = (RegisterAudioResourceKinds(), true);
}  // namespace

void AudioSource::VisitFields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("playOnAwake", playOnAwake);
  v.Field("volume", volume);
  v.Field("spatialBlend", spatialBlend);
  v.Field("priority", priority);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) PlayOneShot(clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  // Stops before OneShotAudio, so a clip that failed to load is not recorded as played.
  if (!c->LoadAudioData()) return;
  // The product may exceed 1; OneShotAudio clamps it.
  OneShotAudio::Play(*c, volume * volumeScale);
}

}  // namespace platform
