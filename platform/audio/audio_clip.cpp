/*
 * Decodes WAV files into interleaved 16-bit samples and makes them loadable as clips. The resource
 * loader creates a clip that knows just its file; the first LoadAudioData reads the bytes, runs
 * DecodeWav, stores the result and asks the output to preload the same file. The load state moves
 * once, from Unloaded to Loaded or Failed, and stays there.
 */
#include "platform/audio/audio_clip.h"

#include <mutex>

#include "platform/assets/resources.h"
#include "platform/audio/one_shot_audio.h"
#include "platform/core/log.h"
#include "platform/system/files.h"

namespace platform {

namespace {

// Little-endian, as RIFF stores numbers. Neither this nor U16 and Tag check bounds; the caller
// must know the bytes exist.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
  return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::shared_ptr<Resource> LoadWavFile(const std::filesystem::path& file, const std::string& path) {
  auto clip = std::make_shared<AudioClip>(file);
  clip->SetPath(path);
  return clip;
}

}  // namespace

bool DecodeWav(const std::vector<unsigned char>& b, WavData& out, std::string& error) {
  // The size test comes first because Tag reads up to byte 11. The length stored at byte 4 is not
  // compared with the real size.
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  // Walks the chunks, each a 4-byte tag and a 4-byte size before its body; tags other than the two
  // handled are skipped.
  while (at + 8 <= b.size()) {
    std::uint32_t size = U32(b, at + 4);
    std::size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, while
    // adding size to body could on a 32-bit size_t.
    if (size > b.size() - body) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (Tag(b, at, "fmt ")) {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      bits = U16(b, body + 14);
      // The extensible form names the real format in its sub-format's first two bytes.
      if (format == kFormatExtensible && size >= 26) format = U16(b, body + 24);
      haveFormat = true;
    } else if (Tag(b, at, "data")) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      if (format != kFormatPcm || (bits != 8 && bits != 16)) {
        error = "only 8- and 16-bit integer PCM is read";
        return false;
      }
      // Zero channels would make the frame size below zero and the division invalid; the rate
      // limit keeps the cast to int32 in range.
      if (channels == 0 || channels > 8 || rate == 0 || rate > 384000) {
        error = "bad channel count or sample rate";
        return false;
      }
      std::size_t bytesPerSample = bits / 8;
      std::size_t frameBytes = bytesPerSample * channels;
      // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
      // frame, give 2 frames.
      std::size_t frames = size / frameBytes;
      out.frequency = static_cast<std::int32_t>(rate);
      out.channels = channels;
      out.samples.resize(frames * channels);
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        std::size_t p = body + i * bytesPerSample;
        // 8-bit WAV samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512.
        out.samples[i] = bits == 16 ? static_cast<std::int16_t>(U16(b, p))
                                    : static_cast<std::int16_t>((static_cast<int>(b[p]) - 128) * 256);
      }
      return true;
    }
    // The pad byte is not counted in the size: a 5-byte body advances by 6.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

bool AudioClip::LoadAudioData() {
  // Failure sticks too, so a bad file is neither read nor logged again.
  if (state_ != AudioDataLoadState::Unloaded) return state_ == AudioDataLoadState::Loaded;
  std::string text;
  const FileStatus read = Files::Read(file_, text);
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  WavData wav;
  std::string error = read.reason;
  // A failed read skips decoding and keeps its own reason as the error; otherwise DecodeWav
  // overwrites it.
  if (!read.ok() || !DecodeWav(bytes, wav, error)) {
    Log::Error("[AudioClip] {}: {}", file_.string(), error);
    state_ = AudioDataLoadState::Failed;
    return false;
  }
  frequency_ = wav.frequency;
  channels_ = wav.channels;
  // The total is divided down to a per-channel count: 88200 stereo samples give 44100. This must
  // precede the move below, which gives the vector away.
  samples_ = static_cast<std::int32_t>(wav.samples.size() / static_cast<std::size_t>(wav.channels));
  data_ = std::move(wav.samples);
  state_ = AudioDataLoadState::Loaded;
  OneShotAudio::Preload(*this);
  return true;
}

void RegisterAudioResourceKinds() {
  static std::once_flag once;
  std::call_once(once, [] { Resources::RegisterKind(typeid(AudioClip), {"wav"}, &LoadWavFile); });
}

namespace {
[[maybe_unused]] const bool audioKindsRegistered = (RegisterAudioResourceKinds(), true);
}

}  // namespace platform
