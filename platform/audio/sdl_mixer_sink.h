// The desktop's sound device through SDL_mixer. Without a device (a machine with no sound, a
// dummy driver) it stays silent and says so in one log line: the game plays on without sound.
// The sound library's own error printing is turned off while the sink lives, so a machine
// without a sound card shows that one line rather than the library's.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"

struct Mix_Chunk;

namespace platform {

class SdlMixerSink : public AudioSink {
 public:
  // Opens the device; a sink that cannot open one is silent (`open()` false).
  SdlMixerSink();
  ~SdlMixerSink() override;
  SdlMixerSink(const SdlMixerSink&) = delete;
  SdlMixerSink& operator=(const SdlMixerSink&) = delete;

  bool open() const { return open_; }
  bool Preload(const std::string& file) override;
  bool PlayOnce(const std::string& file, float volume) override;

 private:
  Mix_Chunk* Chunk(const std::string& file);

  void* soundLibrary_ = nullptr;  // the system's ALSA library while its printing is turned off
  bool audioStarted_ = false;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be read
};

}  // namespace platform
