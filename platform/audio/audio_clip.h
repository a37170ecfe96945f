// Sound clips: a WAV file by resource path ("Sounds/Hit/Hit01"). Loading the resource only finds
// the file; LoadAudioData reads and decodes it once (the preload), and a play loads it first
// when nobody preloaded it. A file that cannot be decoded fails once, with one error line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/resource.h"

namespace platform {

enum class AudioDataLoadState { Unloaded, Loaded, Failed };

class AudioClip : public Resource {
 public:
  // A clip for a real file; nothing is read yet.
  explicit AudioClip(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& file() const { return file_; }
  AudioDataLoadState loadState() const { return state_; }

  // Reads and decodes the file (once; later calls only report). True when the data is loaded.
  bool LoadAudioData();

  // --- the decoded data (empty until loaded)
  std::int32_t frequency() const { return frequency_; }  // samples per second
  std::int32_t channels() const { return channels_; }
  std::int32_t samples() const { return samples_; }      // per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
  // Interleaved 16-bit samples.
  const std::vector<std::int16_t>& data() const { return data_; }

 private:
  std::filesystem::path file_;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  std::int32_t frequency_ = 0;
  std::int32_t channels_ = 0;
  std::int32_t samples_ = 0;
  std::vector<std::int16_t> data_;
};

struct WavData {
  std::int32_t frequency = 0;
  std::int32_t channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, 16-bit
};
// Decodes a RIFF/WAVE file of 8- or 16-bit integer PCM. False with `error` set otherwise.
bool DecodeWav(const std::vector<unsigned char>& bytes, WavData& out, std::string& error);

// Registers the "wav" file kind with Resources (once; later calls do nothing).
void RegisterAudioResourceKinds();

}  // namespace platform
