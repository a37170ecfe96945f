// Our frames against the reference tool's: theora_dump_video (Debian's libtheora-bin) writes
// every frame of a committed clip as raw YCbCr; each of our RGBA frames must be that picture,
// converted with the studio-range BT.601 formulas in floating point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/system/files.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_decoder.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// Frames are kept as raw bytes with no padding between planes, so the plane offsets follow from
// width and height alone.
struct Y4m {
  int width = 0, height = 0;
  std::vector<std::string> frames;  // Y plane, then Cb and Cr at half size each way
};

// Reads a 4:2:0 YUV4MPEG2 stream; false when it is not one.
bool ParseY4m(const std::string& bytes, Y4m& out) {
  const std::size_t end = bytes.find('\n');
  if (bytes.rfind("YUV4MPEG2 ", 0) != 0 || end == std::string::npos) return false;
  const std::string header = bytes.substr(0, end);
  // Returns the value of a header field by its one-letter tag, or an empty string if it is absent.
  // In "YUV4MPEG2 W192 H128" the match for W is at 9, the value starts at 11 and the next space is
  // at 14, which gives "192". For the last field no space is found and the huge count simply runs
  // to the end.
  auto field = [&](char tag) {
    const std::size_t at = header.find(std::string(" ") + tag);
    return at == std::string::npos ? std::string() : header.substr(at + 2, header.find(' ', at + 2) - at - 2);
  };
  // Only the start is compared, so variants such as "420jpeg" pass too.
  if (field('C').rfind("420", 0) != 0) return false;
  out.width = std::atoi(field('W').c_str());
  out.height = std::atoi(field('H').c_str());
  // A full luma plane plus two quarter-size chroma planes: 192 x 128 gives 24576 + 2 x 6144 =
  // 36864 bytes.
  const std::size_t size = static_cast<std::size_t>(out.width) * out.height * 3 / 2;
  for (std::size_t at = end + 1; at < bytes.size();) {
    // The frame line may carry parameters after its keyword, so the picture starts after the
    // newline and not at a fixed offset. A picture that is cut short makes the whole parse fail.
    const std::size_t body = bytes.find('\n', at);
    if (bytes.compare(at, 5, "FRAME") != 0 || body == std::string::npos || body + 1 + size > bytes.size()) return false;
    out.frames.push_back(bytes.substr(body + 1, size));
    at = body + 1 + size;
  }
  return true;
}

class ReferenceDecoder : public testsupport::HeadlessWorld {};

TEST_F(ReferenceDecoder, EveryFrameOfEveryClipMatchesTheReferenceTool) {
  const std::string tool = LINKBATTLE_THEORA_DUMP;
  ASSERT_TRUE(Files::Exists(tool)) << tool << " is missing: scripts/setup installs libtheora-bin";
  for (int n = 1; n <= 14; ++n) {
    const std::string name = (n < 10 ? "Skill0" : "Skill") + std::to_string(n);
    SCOPED_TRACE(name);
    const auto file = Resources::Root() / "Video" / (name + ".ogv");
    const auto dumped = dataDir() / (name + ".y4m");
    // The quotes keep paths with spaces in one piece.
    const std::string command = "'" + tool + "' -o '" + dumped.string() + "' '" + file.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes;
    ASSERT_TRUE(Files::Read(dumped, bytes).ok());
    Y4m reference;
    ASSERT_TRUE(ParseY4m(bytes, reference));

    std::string error;
    auto clip = VideoClip::Open(file, error);
    ASSERT_NE(clip, nullptr) << error;
    // Size and frame count must agree before any pixel is compared, as the loops below index both
    // pictures with the reference's numbers.
    ASSERT_EQ(clip->width(), reference.width);
    ASSERT_EQ(clip->height(), reference.height);
    ASSERT_EQ(static_cast<std::size_t>(clip->frameCount()), reference.frames.size());
    auto decoder = VideoDecoder::Open(clip, error);
    ASSERT_NE(decoder, nullptr) << error;
    const int w = reference.width, h = reference.height, cw = w / 2;
    PixelImage ours;
    for (std::size_t f = 0; f < reference.frames.size(); ++f) {
      ASSERT_TRUE(decoder->DecodeTo(static_cast<std::int32_t>(f), ours, error)) << error;
      const auto* planes = reinterpret_cast<const unsigned char*>(reference.frames[f].data());
      // For 192 x 128, Cb starts at byte 24576 and Cr at 30720.
      const unsigned char* cb = planes + w * h;
      const unsigned char* cr = cb + cw * (h / 2);
      int worst = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Stretches studio range to full range: 16 becomes 0 and 235 becomes 255. Values beyond
          // that are clamped only after the conversion to RGB.
          const double luma = (planes[y * w + x] - 16) * 255.0 / 219.0;
          // Each chroma sample covers a 2 x 2 block and is repeated, not blended: pixel (5, 3)
          // uses sample (2, 1). The value 128 means no colour.
          const double u = (cb[(y / 2) * cw + x / 2] - 128) * 255.0 / 224.0;
          const double v = (cr[(y / 2) * cw + x / 2] - 128) * 255.0 / 224.0;
          const double want[3] = {luma + 1.402 * v, luma - 0.344136 * u - 0.714136 * v, luma + 1.772 * u};
          const std::uint8_t* got = &ours.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
          for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(got[k] - static_cast<int>(std::lround(std::clamp(want[k], 0.0, 255.0)))));
          // The picture must be opaque, so missing alpha counts as an error like a colour
          // difference.
          worst = std::max(worst, 255 - got[3]);
        }
      // One check on the worst channel of the frame, instead of one per pixel. A difference of up
      // to 2 steps out of 255 is accepted.
      EXPECT_LE(worst, 2) << "frame " << f;
    }
  }
}

}  // namespace
