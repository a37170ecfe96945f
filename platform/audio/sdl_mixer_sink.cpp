/*
 * Plays sound files through SDL_mixer, caching each decoded file by name until the sink is
 * destroyed. The constructor starts SDL audio and then the mixer, and two flags remember how far
 * it got so the destructor undoes just those steps.
 */
#include "platform/audio/sdl_mixer_sink.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {
constexpr int kChannels = 16;  // one-shots that may overlap
}

SdlMixerSink::SdlMixerSink() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("[Audio] no sound device ({}); playing without sound", SDL_GetError());
    return;
  }
  // Set before the mixer opens, so the subsystem is still shut down if that fails.
  audioStarted_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info("[Audio] no sound device ({}); playing without sound", Mix_GetError());
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlMixerSink::~SdlMixerSink() {
  if (open_) {
    // Channels must stop before their chunks are freed, and chunks must be freed while the mixer
    // is still open.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerSink::Chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) Log::Warning("[Audio] cannot read the sound {}: {}", file, Mix_GetError());
  chunks_[file] = chunk;  // a bad file is not read again on every play
  return chunk;
}

// Testing open_ first keeps files from being loaded without a mixer.
bool SdlMixerSink::Preload(const std::string& file) { return open_ && Chunk(file) != nullptr; }

bool SdlMixerSink::PlayOnce(const std::string& file, float volume) {
  if (!open_) return false;
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return false;
  // -1 picks a free channel, and 0 means no repeats.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return false;  // every channel busy: this one-shot is dropped
  // The channel is known only once playback starts, so volume follows. With a maximum of 128, 0.5
  // becomes 64.
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  return true;
}

}  // namespace platform
