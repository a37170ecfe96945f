// A video player on an object: plays a clip frame by frame on the game's clock (scaled time;
// a time scale of 0 holds the picture) and shows the current frame in a UI image of the
// canvas. Headless or in a window alike: decoding needs no display.
//
//   player->SetClip(Resources::Load<VideoClip>("Video/Skill01"));
//   player->Play();      // the first frame shows at once
//   player->Stop();      // back to the start; the image shows nothing
//
// Without a clip, or once a clip fails to decode (one warning line), the image shows nothing.
// Play may come before the object is shown (a popup opened after its preview was started): the
// clock only runs while the object is active, and Play/Stop state is kept across deactivation.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/assets/pixel_image.h"
#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/video/video_clip.h"

namespace platform {

class Image;
class VideoDecoder;

class VideoPlayer : public Component {
  PLATFORM_COMPONENT(VideoPlayer)

 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // --- designer fields
  Handle<Image> targetImage;  // where the picture shows; none: the player decodes, nobody sees it
  bool playOnAwake = false;   // starts playing on every enable
  bool isLooping = true;      // at the end, start again (else stop on the last frame)

  // The clip played; may be none. Setting another clip stops the player (call Play again).
  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<VideoClip> c);

  // Starts (or goes on) from the current time and shows that frame at once. Nothing while
  // already playing or after the clip failed; without a clip, a warning line.
  void Play();
  // Stops and goes back to the start; the image shows nothing.
  void Stop();
  bool isPlaying() const { return playing_; }

  // Seconds into the clip and the frame shown (-1 when none).
  double time() const { return time_; }
  std::int64_t frame() const { return shownFrame_; }

  // The picture the target image draws: the current frame's pixels, empty when nothing shows.
  const std::shared_ptr<Sprite>& picture() const { return picture_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void AttachPicture();
  void ShowFrameAt(double seconds);
  void Fail();

  std::shared_ptr<VideoClip> clip_;
  std::unique_ptr<VideoDecoder> decoder_;  // open on `clip_` while it plays or holds a frame
  std::shared_ptr<Sprite> picture_;
  bool playing_ = false;
  bool failed_ = false;     // the clip could not be decoded: it shows nothing until changed
  double time_ = 0;
  std::int64_t shownFrame_ = -1;
};

}  // namespace platform
