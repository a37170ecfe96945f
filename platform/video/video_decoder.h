// Decodes a clip's frames in order (Theora), and turns the frame asked for into RGBA pixels.
// Frames depend on the ones before them, so going back means starting again from the first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/pixel_image.h"
#include "platform/video/video_clip.h"

namespace platform {

class VideoDecoder {
 public:
  // nullptr with `error` set when the clip's headers cannot start a decoder.
  static std::unique_ptr<VideoDecoder> Open(std::shared_ptr<const VideoClip> clip, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoClip& clip() const { return *clip_; }
  // The frame decoded last (-1 before the first).
  std::int32_t current() const { return current_; }

  // Decodes on to frame `index` (0 .. frameCount - 1) and writes its picture into `out`
  // (bumping its version). False with `error` set when a frame on the way is damaged.
  bool DecodeTo(std::int32_t index, PixelImage& out, std::string& error);

 private:
  struct State;
  VideoDecoder(std::shared_ptr<const VideoClip> clip, std::unique_ptr<State> state);
  bool Restart(std::string& error);

  std::shared_ptr<const VideoClip> clip_;
  std::unique_ptr<State> state_;
  std::int32_t current_ = -1;
};

}  // namespace platform
