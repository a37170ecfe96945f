// The video player on the game's clock: frames follow scaled time and loop, Play/Stop/a new
// clip behave as the skill popup uses them, and a clip that fails shows nothing.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/render/ui_pass.h"
#include "platform/ui/image.h"
#include "platform/video/theora_library.h"
#include "platform/video/video_decoder.h"
#include "platform/video/video_player.h"
#include "tests/ui/ui_fixture.h"
#include "tests/video/clip_bytes.h"

using namespace platform;

namespace {

class Players : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    screen = Rect("Preview", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {384, 256})->object();
    image = screen->AddComponent<Image>();
    player = screen->AddComponent<VideoPlayer>();
    player->targetImage = image;
    Step();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    UiWorld::TearDown();
  }

  // The decoded picture of a clip's frame, for comparing with what the player shows.
  static std::vector<std::uint8_t> FrameOf(const std::shared_ptr<VideoClip>& clip, std::int32_t index) {
    std::string error;
    auto decoder = VideoDecoder::Open(clip, error);
    PixelImage picture;
    EXPECT_TRUE(decoder && decoder->DecodeTo(index, picture, error)) << error;
    return picture.rgba;
  }

  // The canvas items the preview image draws this frame.
  std::vector<DrawItem> PreviewItems() {
    DrawList list;
    AppendCanvasItems(list);
    std::vector<DrawItem> out;
    for (const DrawItem& item : list.items)
      if (item.source == "Preview") out.push_back(item);
    return out;
  }

  Object* screen = nullptr;
  Image* image = nullptr;
  VideoPlayer* player = nullptr;
};

TEST_F(Players, FramesFollowTheGameClockAndLoop) {
  auto clip = Resources::Load<VideoClip>("Video/Skill01");
  ASSERT_NE(clip, nullptr);
  player->SetClip(clip);
  player->Play();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 0);  // at once, before any frame ran
  EXPECT_EQ(player->picture()->pixels->rgba, FrameOf(clip, 0));

  struct Leg {
    int frames;              // more 1/60 s frames
    float timeScale;
    std::int64_t shown;      // the clip's frame then (15 per second, 30 in the loop)
  };
  const Leg legs[] = {
      {10, 1, 2},      // 1/6 s
      {20, 1, 7},      // 0.5 s
      {60, 0, 7},      // a time scale of 0 holds the picture
      {50, 0.5f, 13},  // half speed: 0.92 s
      {90, 1, 6},      // 2.42 s: round the loop to 0.42 s
  };
  for (const auto& s : legs) {
    Time::SetTimeScale(s.timeScale);
    Step(s.frames);
    EXPECT_EQ(player->frame(), s.shown);
    EXPECT_TRUE(player->isPlaying());
  }
  EXPECT_EQ(player->picture()->pixels->rgba, FrameOf(clip, 6));
  const auto items = PreviewItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, DrawKind::Image);
  EXPECT_EQ(items[0].pixels, player->picture()->pixels);
  EXPECT_FLOAT_EQ(items[0].size.x, 384);
}

TEST_F(Players, WithoutLoopingTheLastFrameStaysAndPlayingEnds) {
  player->isLooping = false;
  player->SetClip(Resources::Load<VideoClip>("Video/Skill02"));
  player->Play();
  Step(150);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 29);
  EXPECT_EQ(PreviewItems().size(), 1u);
}

TEST_F(Players, StopShowsNothingAndASecondClipStartsFromItsFirstFrame) {
  auto first = Resources::Load<VideoClip>("Video/Skill01");
  auto second = Resources::Load<VideoClip>("Video/Skill04");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(PreviewItems().empty());  // nothing before the first Play, not a white box

  player->SetClip(first);
  player->Play();
  Step(20);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), -1);
  EXPECT_TRUE(PreviewItems().empty());
  Step(5);
  EXPECT_TRUE(PreviewItems().empty());

  player->Play();  // from the start again
  EXPECT_EQ(player->frame(), 0);
  Step(20);
  player->SetClip(second);  // another skill's popup: stopped until played
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(PreviewItems().empty());
  player->Play();
  EXPECT_EQ(player->picture()->pixels->rgba, FrameOf(second, 0));
  player->SetClip(second);  // the same clip again changes nothing
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(Players, PlayBeforeThePopupShowsRunsOnceItIsShown) {
  screen->SetActive(false);
  player->SetClip(Resources::Load<VideoClip>("Video/Skill05"));
  player->Play();
  Step(30);  // hidden: the clock does not run
  screen->SetActive(true);
  EXPECT_EQ(player->frame(), 0);
  Step(10);
  EXPECT_EQ(player->frame(), 2);
  EXPECT_EQ(PreviewItems().size(), 1u);
}

TEST_F(Players, AClipThatFailsOrIsMissingShowsNothingWithOneLine) {
  // A well-formed file whose fourth frame is not a frame.
  auto good = Resources::Load<VideoClip>("Video/Skill01");
  ASSERT_NE(good, nullptr);
  auto frames = good->frames();
  frames[3] = {0x81, 0x00, 0x01, 0x02};
  std::string error;
  auto broken = VideoClip::FromBytes(videotest::WriteOgg(good->headers(), frames), error);
  ASSERT_NE(broken, nullptr) << error;
  broken->SetPath("Video/Broken");

  player->SetClip(broken);
  player->Play();
  Step(10);  // frame 2: fine so far
  EXPECT_EQ(PreviewItems().size(), 1u);
  Step(30);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(PreviewItems().empty());
  EXPECT_EQ(log->Count(LogLevel::Warning, "[Video] 'Video/Broken' cannot be played: frame 3 is damaged"), 1);
  player->Play();  // refused quietly: it already said why
  Step(30);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(log->Count(LogLevel::Warning, "[Video]"), 1);

  // A missing clip (the skill screen found none): nothing shows, and the player says why.
  player->SetClip(Resources::Load<VideoClip>("Video/Skill99"));
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(PreviewItems().empty());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Video] the player on 'Preview' has no clip to play"));

  // A good clip afterwards plays again.
  player->SetClip(good);
  player->Play();
  Step(10);
  EXPECT_EQ(player->frame(), 2);
}

TEST_F(Players, WithoutTheDecoderLibraryNoClipLoadsAndOneLineSaysWhy) {
  TheoraLibrary::UseFileForTests("libtheoradec-missing.so.1");
  EXPECT_EQ(Resources::Load<VideoClip>("Video/Skill01"), nullptr);
  EXPECT_EQ(Resources::Load<VideoClip>("Video/Skill02"), nullptr);
  EXPECT_EQ(log->Count(LogLevel::Warning, "[Video]"), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "[Video] the video decoder libtheoradec-missing.so.1 cannot be loaded, so no clip plays: "));
  std::string error;
  EXPECT_EQ(VideoClip::FromBytes(videotest::AssetBytes("Video/Skill03.ogv"), error), nullptr);
  EXPECT_NE(error.find("the video decoder cannot be loaded"), std::string::npos) << error;

  // The popup's player then meets a missing clip.
  player->SetClip(Resources::Load<VideoClip>("Video/Skill03"));
  player->Play();
  Step(10);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(PreviewItems().empty());
}

}  // namespace
