/*
 * Records each clip play in a bounded history, then sends the clip's real file to AudioOutput,
 * which keeps its own separate count.
 */
#include "platform/audio/one_shot_audio.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

struct State {
  std::int64_t plays = 0;
  std::deque<OneShotPlay> recent;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void OneShotAudio::Play(const AudioClip& clip, float volume) {
  State& s = S();
  // Clamped before recording, so the history holds the volume actually sent: 1.5 is stored as 1.
  volume = std::clamp(volume, 0.0f, 1.0f);
  ++s.plays;
  s.recent.push_back({clip.path(), volume});
  // Drops the oldest entry once a 65th is added; the total count keeps growing.
  if (s.recent.size() > kRecentPlays) s.recent.pop_front();
  AudioOutput::PlayOnce(clip.file().string(), volume);
}

void OneShotAudio::Preload(const AudioClip& clip) { AudioOutput::Preload(clip.file().string()); }

std::int64_t OneShotAudio::playCount() { return S().plays; }
const std::deque<OneShotPlay>& OneShotAudio::recentPlays() { return S().recent; }

void OneShotAudio::Reset() {
  State& s = S();
  s.plays = 0;
  s.recent.clear();
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::OneShotAudio::Reset);
