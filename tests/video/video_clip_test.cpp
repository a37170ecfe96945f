// The committed preview clips decode frame by frame as they were drawn; damaged, missing and
// outsized files are refused with a clear line.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/video/theora_library.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_decoder.h"
#include "tests/support/headless_world.h"
#include "tests/video/clip_bytes.h"

using namespace platform;

namespace {

struct Rgb {
  double r, g, b;
};

// The mean colour of a region of a decoded picture.
Rgb Mean(const PixelImage& p, int x0, int y0, int x1, int y1) {
  Rgb sum{0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
      sum.r += px[0];
      sum.g += px[1];
      sum.b += px[2];
    }
  const double n = static_cast<double>((x1 - x0) * (y1 - y0));
  return {sum.r / n, sum.g / n, sum.b / n};
}

void ExpectNear(Rgb got, Rgb want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// The skill numbers of the skill table, in table order.
std::vector<int> SkillNumbers() {
  std::ifstream in(Resources::Root() / "Datas/SkillData.csv");
  std::vector<int> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(std::stoi(line.substr(0, line.find(','))));
  return out;
}

std::string ClipPath(int skillNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "Video/Skill%02d", skillNumber - 11000);
  return name;
}

// A committed clip whose identification header claims a frame of `macroblocks` x `macroblocks`
// (16 pixels each) and a picture filling it, written again in valid Ogg pages: what a forged
// file looks like to every check but the sizes.
std::string ClipClaimingFrame(std::uint32_t macroblocks) {
  auto clip = Resources::Load<VideoClip>("Video/Skill01");
  if (!clip) return {};
  auto headers = clip->headers();
  auto& info = headers[0];  // big-endian fields after "\x80theora" and the version
  const std::uint32_t pixels = macroblocks * 16;
  for (int at : {10, 12}) {  // frame width and height in macroblocks, 16 bits each
    info[at] = static_cast<std::uint8_t>(macroblocks >> 8);
    info[at + 1] = static_cast<std::uint8_t>(macroblocks);
  }
  for (int at : {14, 17}) {  // picture width and height in pixels, 24 bits each
    info[at] = static_cast<std::uint8_t>(pixels >> 16);
    info[at + 1] = static_cast<std::uint8_t>(pixels >> 8);
    info[at + 2] = static_cast<std::uint8_t>(pixels);
  }
  info[20] = info[21] = 0;  // the picture's offsets
  return videotest::WriteOgg(headers, clip->frames());
}

// Runs `work` in a child process whose address space may grow by `headroom` bytes at most, so
// that a runaway allocation fails there instead of taking the machine: its wait status.
template <class Work>
int RunUnderMemoryLimit(std::size_t headroom, Work work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::ifstream status("/proc/self/status");
    std::size_t kilobytes = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) kilobytes = std::stoull(line.substr(7));
    const rlimit limit{kilobytes * 1024 + headroom, kilobytes * 1024 + headroom};
    ::setrlimit(RLIMIT_AS, &limit);
    ::_exit(work());
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  return status;
}

// Every world starts from the source tree's assets (the resources' reset hook).
class VideoClips : public testsupport::HeadlessWorld {};

TEST_F(VideoClips, EverySkillHasAShortSmallLoopThatDecodesFrameByFrame) {
  const auto skills = SkillNumbers();
  ASSERT_FALSE(skills.empty());
  for (int number : skills) {
    const std::string path = ClipPath(number);
    SCOPED_TRACE(path);
    auto clip = Resources::Load<VideoClip>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->width(), 192);
    EXPECT_EQ(clip->height(), 128);
    EXPECT_DOUBLE_EQ(clip->frameRate(), 15.0);
    EXPECT_EQ(clip->frameCount(), 30);
    EXPECT_LT(std::filesystem::file_size(Resources::Root() / (path + ".ogv")), 64u * 1024u);

    std::string error;
    auto decoder = VideoDecoder::Open(clip, error);
    ASSERT_NE(decoder, nullptr) << error;
    PixelImage picture;
    for (std::int32_t i = 0; i < clip->frameCount(); ++i) {
      ASSERT_TRUE(decoder->DecodeTo(i, picture, error)) << "frame " << i << ": " << error;
      ASSERT_EQ(picture.width, 192);
      ASSERT_EQ(picture.height, 128);
      // The stage every clip shares, where no effect reaches: the dark sky at the top left,
      // the floor under the hero.
      ExpectNear(Mean(picture, 0, 0, 80, 20), {24, 26, 40}, 6, "sky, frame " + std::to_string(i));
      ExpectNear(Mean(picture, 0, 106, 60, 128), {44, 46, 66}, 6, "floor, frame " + std::to_string(i));
    }
  }
}

TEST_F(VideoClips, FramesShowTheSkillsEffectWhereItWasDrawn) {
  struct Case {
    const char* path;
    std::int32_t frame;
    int x0, y0, x1, y1;  // a region inside the effect
    Rgb colour;          // as drawn
  };
  const Case cases[] = {
      // the red beam between the hero's hand and the enemy, half a second in
      {"Video/Skill01", 12, 90, 68, 120, 70, {255, 59, 48}},
      // the blue beam's pale core
      {"Video/Skill02", 15, 90, 70, 120, 74, {156, 227, 255}},
      // the hero's skin (the same in every clip)
      {"Video/Skill06", 0, 31, 55, 37, 61, {245, 214, 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto clip = Resources::Load<VideoClip>(c.path);
    ASSERT_NE(clip, nullptr);
    std::string error;
    auto decoder = VideoDecoder::Open(clip, error);
    ASSERT_NE(decoder, nullptr) << error;
    PixelImage picture;
    ASSERT_TRUE(decoder->DecodeTo(c.frame, picture, error)) << error;
    ExpectNear(Mean(picture, c.x0, c.y0, c.x1, c.y1), c.colour, 24, c.path);
  }
}

TEST_F(VideoClips, GoingBackDecodesFromTheStartAgainAndGivesTheSamePicture) {
  auto clip = Resources::Load<VideoClip>("Video/Skill03");
  ASSERT_NE(clip, nullptr);
  std::string error;
  auto decoder = VideoDecoder::Open(clip, error);
  ASSERT_NE(decoder, nullptr);
  PixelImage first, again;
  ASSERT_TRUE(decoder->DecodeTo(9, first, error));
  ASSERT_TRUE(decoder->DecodeTo(29, again, error));
  EXPECT_NE(first.rgba, again.rgba);
  ASSERT_TRUE(decoder->DecodeTo(9, again, error));
  EXPECT_EQ(decoder->current(), 9);
  EXPECT_EQ(first.rgba, again.rgba);
  EXPECT_FALSE(decoder->DecodeTo(30, again, error));
  EXPECT_NE(error.find("outside"), std::string::npos) << error;
}

TEST_F(VideoClips, DamagedAndMissingFilesAreRefusedWithAClearLine) {
  const std::string good = videotest::AssetBytes("Video/Skill01.ogv");
  ASSERT_GT(good.size(), 4096u);
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  // A well-formed Ogg file whose stream is not Theora.
  auto clip = Resources::Load<VideoClip>("Video/Skill01");
  ASSERT_NE(clip, nullptr);
  auto headers = clip->headers();
  headers[0][1] = 'x';
  const std::string noTheora = videotest::WriteOgg(headers, clip->frames());
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"Cut", good.substr(0, good.size() - 1000), "cut short"},
      {"Flipped", flipped, "damaged page"},
      {"NoTheora", noTheora, "no Theora"},
      {"Empty", "", "empty"},
      {"Text", "this is not a video", "no Theora"},
  };
  const auto root = dataDir() / "assets";
  std::filesystem::create_directories(root / "Video");
  for (const auto& c : cases) {
    std::ofstream(root / "Video" / (std::string(c.name) + ".ogv"), std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_EQ(VideoClip::FromBytes(c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  Resources::SetRoot(root);
  for (const auto& c : cases) {
    const std::string path = std::string("Video/") + c.name;
    EXPECT_EQ(Resources::Load<VideoClip>(path), nullptr) << c.name;
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Video] '" + path + "' is not a playable clip: ")) << c.name;
  }
  EXPECT_EQ(Resources::Load<VideoClip>("Video/Skill99"), nullptr);
}

TEST_F(VideoClips, ClipsClaimingHugeFramesAreRefusedWithOneLineEach) {
  const auto root = dataDir() / "assets";
  std::filesystem::create_directories(root / "Video");
  struct Case {
    std::uint32_t macroblocks;
    const char* line;  // what the refusal says; none: the clip is read
  };
  const Case cases[] = {
      {4096, "the frame is 65536 x 65536 pixels (picture 65536 x 65536); a clip is at most 2048 x 2048"},
      {1024, "the frame is 16384 x 16384 pixels (picture 16384 x 16384); a clip is at most 2048 x 2048"},
      {129, "the frame is 2064 x 2064 pixels"},
      {128, nullptr},
  };
  for (const auto& c : cases) {
    const std::string bytes = ClipClaimingFrame(c.macroblocks);
    ASSERT_FALSE(bytes.empty());
    std::ofstream(root / "Video" / ("Claims" + std::to_string(c.macroblocks) + ".ogv"), std::ios::binary) << bytes;
  }
  Resources::SetRoot(root);
  for (const auto& c : cases) {
    const std::string path = "Video/Claims" + std::to_string(c.macroblocks);
    SCOPED_TRACE(path);
    auto clip = Resources::Load<VideoClip>(path);
    if (!c.line) {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->width(), 2048);
      EXPECT_EQ(log->Count("'" + path + "'"), 0);
      continue;
    }
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(log->Count("[Video] '" + path + "'"), 1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "[Video] '" + path + "' is not a playable clip: " + c.line), 1);
  }
}

TEST_F(VideoClips, AForgedClipIsRefusedBeforeItCanAskForGigabytes) {
  // Made here, in the parent: the child only reads and decodes.
  const std::string forged = ClipClaimingFrame(4096);
  ASSERT_FALSE(forged.empty());
  std::string error;
  ASSERT_NE(TheoraLibrary::Get(error), nullptr) << error;
  // The clip is read and, were it accepted, its first frame decoded, as the popup would.
  const int status = RunUnderMemoryLimit(std::size_t{1} << 30, [&] {
    std::string why;
    auto clip = VideoClip::FromBytes(forged, why);
    if (!clip) return why.find("the frame is 65536 x 65536") != std::string::npos ? 0 : 2;
    auto decoder = VideoDecoder::Open(clip, why);
    PixelImage picture;
    if (decoder) decoder->DecodeTo(0, picture, why);
    return 3;  // accepted
  });
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: refused for another reason, 3: accepted";
}

}  // namespace
