// One-shot sounds of clips: a clip played once over whatever sounds now, through the audio
// output (the desktop's mixer device; headless nothing sounds). Every play is also recorded
// by clip path (the last few, and a count), so tests can see what was played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class AudioClip;

struct OneShotPlay {
  std::string clip;  // the clip's resource path ("Sounds/Hit/Hit01")
  float volume = 1;  // 0..1
};

class OneShotAudio {
 public:
  // Plays a loaded clip's file once at `volume` (clamped to 0..1); recorded even when silent.
  static void Play(const AudioClip& clip, float volume = 1);
  // Lets the output read the clip's file ahead of its first play.
  static void Preload(const AudioClip& clip);

  // Plays since start-up or the last reset, and the most recent ones (oldest first).
  static std::int64_t playCount();
  static const std::deque<OneShotPlay>& recentPlays();
  static constexpr std::size_t kRecentPlays = 64;

  // Nothing recorded (a reset point for tests; the output has its own).
  static void Reset();
};

}  // namespace platform
