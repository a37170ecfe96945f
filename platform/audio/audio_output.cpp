/*
 * Forwards plays and preloads to one process-wide sink and keeps the count and last file name
 * beside it. The counters follow requests, not success, so they work with no sink.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

struct State {
  std::unique_ptr<AudioSink> sink;
  std::int32_t plays = 0;
  std::string last;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
  static State s;
  return s;
}

}  // namespace

void AudioOutput::SetSink(std::unique_ptr<AudioSink> sink) { S().sink = std::move(sink); }
AudioSink* AudioOutput::sink() { return S().sink.get(); }

void AudioOutput::PlayOnce(const std::string& file, float volume) {
  State& s = S();
  // Recorded before the sink is looked at, and the sink's result is ignored.
  ++s.plays;
  s.last = file;
  if (s.sink) s.sink->PlayOnce(file, std::clamp(volume, 0.0f, 1.0f));
}

void AudioOutput::Preload(const std::string& file) {
  if (auto* sink = S().sink.get()) sink->Preload(file);
}

std::int32_t AudioOutput::playCount() { return S().plays; }
const std::string& AudioOutput::lastPlayed() { return S().last; }

void AudioOutput::Reset() {
  State& s = S();
  // Destroys the sink as well, so sound stays off until SetSink is called again.
  s.sink.reset();
  s.plays = 0;
  s.last.clear();
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::AudioOutput::Reset);
