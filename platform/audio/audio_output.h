// One-shot sounds: play a sound file (WAV or another format the mixer reads) once at a volume.
// The desktop installs the mixer device as the sink; headless nothing sounds and plays are only
// counted, for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Where plays go (the desktop's mixer device).
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Reads the file ahead of its first play; false when it cannot be read.
  virtual bool Preload(const std::string& file) = 0;
  // Plays the file once over whatever sounds now; false when it cannot be played.
  virtual bool PlayOnce(const std::string& file, float volume) = 0;
};

class AudioOutput {
 public:
  // Installs the sink plays go to (nullptr: none, headless). The output owns it.
  static void SetSink(std::unique_ptr<AudioSink> sink);
  static AudioSink* sink();

  // Plays `file` (a real path) once at `volume` 0..1 (clamped). Counted even without a sink.
  static void PlayOnce(const std::string& file, float volume = 1);
  static void Preload(const std::string& file);
  // Plays asked for since start-up or the last reset.
  static std::int32_t playCount();
  static const std::string& lastPlayed();

  // No sink, no plays counted (tests).
  static void Reset();
};

}  // namespace platform
