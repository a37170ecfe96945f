// Feeds arbitrary bytes to the clip reader and decodes what it accepts, as the skill popup would:
// it may not crash, hang or ask for more memory than a preview needs. A clip it reads has a
// picture inside its bounds, and each frame it decodes fills exactly that picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/assets/pixel_image.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_decoder.h"

namespace {

// Enough frames to go past the first key frame, few enough to keep each input quick.
constexpr std::int32_t kFramesDecoded = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto clip = platform::VideoClip::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!clip) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  constexpr int kMaxSide = static_cast<int>(platform::VideoClip::kMaxSide);
  if (clip->width() <= 0 || clip->height() <= 0 || clip->width() > kMaxSide || clip->height() > kMaxSide) std::abort();
  auto decoder = platform::VideoDecoder::Open(clip, error);
  if (!decoder) return 0;
  platform::PixelImage picture;
  const std::int32_t frames = std::min(clip->frameCount(), kFramesDecoded);
  for (std::int32_t i = 0; i < frames; ++i) {
    if (!decoder->DecodeTo(i, picture, error)) break;
    if (picture.width != clip->width() || picture.height != clip->height() ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
      std::abort();
  }
  return 0;
}
