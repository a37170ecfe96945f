#include "platform/audio/sdl_mixer_sink.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {
constexpr int kChannels = 16;  // one-shots that may overlap

// ALSA's error hook (snd_lib_error_set_handler): the library writes every failed step of its
// device search to stderr by default; SDL's answer, logged below, is the one line that matters.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Turns ALSA's printing off for the library SDL is about to load (the same shared copy); the
// handle keeps it loaded. None where the library is not installed.
void* QuietAlsa() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
  return library;
}

void RestoreAlsa(void* library) {
  if (!library) return;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(nullptr);
  dlclose(library);
}
}  // namespace

SdlMixerSink::SdlMixerSink() {
  soundLibrary_ = QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("[Audio] no sound device ({}); playing without sound", SDL_GetError());
    return;
  }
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
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  RestoreAlsa(soundLibrary_);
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
