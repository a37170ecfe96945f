// A video clip: an Ogg Theora file by resource path ("Video/Skill01", file "Video/Skill01.ogv").
// Loading reads the whole file and takes its video stream apart into packets, so a damaged or
// unreadable file is refused at load (one warning line, no clip) and a player decodes frames
// from memory without touching the file again. Clips are short and small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/resource.h"

namespace platform {

class VideoClip : public Resource {
 public:
  using Packet = std::vector<std::uint8_t>;

  // The largest frame and picture side in pixels: ten times the previews' and more, while a
  // decoder for it still needs only tens of megabytes (one for a forged 65536 x 65536 frame would
  // ask for gigabytes before the first picture). A larger clip is refused as its headers are read.
  static constexpr std::uint32_t kMaxSide = 2048;

  // Reads `file`; nullptr with `error` set when it is not a readable Ogg Theora clip.
  static std::shared_ptr<VideoClip> Open(const std::filesystem::path& file, std::string& error);
  // The same from the bytes of a file in memory.
  static std::shared_ptr<VideoClip> FromBytes(std::string_view bytes, std::string& error);

  int width() const { return width_; }        // picture size in pixels
  int height() const { return height_; }
  double frameRate() const { return frameRate_; }  // frames per second
  std::int32_t frameCount() const { return static_cast<std::int32_t>(frames_.size()); }
  double length() const { return frameRate_ > 0 ? frameCount() / frameRate_ : 0.0; }  // seconds

  // The stream's three header packets, then one packet per frame (an empty one repeats the
  // frame before it).
  const std::vector<Packet>& headers() const { return headers_; }
  const std::vector<Packet>& frames() const { return frames_; }

 private:
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0;
  std::vector<Packet> headers_;
  std::vector<Packet> frames_;
};

// Registers the "ogv" file kind with Resources (once; later calls do nothing).
void RegisterVideoResourceKinds();

}  // namespace platform
