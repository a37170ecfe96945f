// One-shot sounds: a clip played once over whatever sounds now. Plays go to the installed sink
// (the desktop's mixer device); headless there is none and nothing sounds. Every play is also
// recorded (the last few, and a count), so tests can see what was played.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform {

class AudioClip;

// Where plays go.
class OneShotSink {
 public:
  virtual ~OneShotSink() = default;
  // Reads the file ahead of its first play; false when it cannot be read.
  virtual bool Preload(const std::string& file) = 0;
  // Plays the file once at `volume` 0..1; false when it cannot be played.
  virtual bool PlayOnce(const std::string& file, float volume) = 0;
};

struct OneShotPlay {
  std::string clip;  // the clip's resource path ("Sounds/Hit/Hit01")
  float volume = 1;  // 0..1
};

class OneShotAudio {
 public:
  // The sink plays go to (nullptr: none, silent). The audio output owns it.
  static void SetSink(std::unique_ptr<OneShotSink> sink);

  // Plays a loaded clip once at `volume` (clamped to 0..1); recorded even without a sink.
  static void Play(const AudioClip& clip, float volume = 1);
  // Lets the sink read the clip's file ahead of its first play.
  static void Preload(const AudioClip& clip);

  // Plays since start-up or the last reset, and the most recent ones (oldest first).
  static std::int64_t playCount();
  static const std::deque<OneShotPlay>& recentPlays();
  static constexpr std::size_t kRecentPlays = 64;

  // No sink, nothing recorded (a reset point for tests).
  static void Reset();
};

}  // namespace platform
