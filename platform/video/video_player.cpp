/*
 * Plays a clip by adding the frame time to time_ and turning the result into a frame index.
 * ShowFrameAt opens the decoder on first need and decodes into one shared picture, which
 * AttachPicture hands to the target image. Stop rewinds and empties that picture; Fail does the
 * same and blocks Play until SetClip brings a different clip.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/video/video_decoder.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(VideoPlayer)

namespace {
// Clips load by path wherever a player can be named.
[[maybe_unused]] const bool kindsRegistered = (RegisterVideoResourceKinds(), true);
}  // namespace

// The sprite and its pixel image are made once and overwritten per frame, so the target image can
// hold on to the same sprite.
VideoPlayer::VideoPlayer() : picture_(std::make_shared<Sprite>()) {
  picture_->pixels = std::make_shared<PixelImage>();
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::VisitFields(FieldVisitor& v) {
  v.Field("clip", clip_);
  v.Field("targetImage", targetImage);
  v.Field("playOnAwake", playOnAwake);
  v.Field("isLooping", isLooping);
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> c) {
  if (c == clip_) return;
  Stop();
  // The old decoder is bound to the old clip; ShowFrameAt opens another when it is needed.
  decoder_.reset();
  failed_ = false;
  clip_ = std::move(c);
}

void VideoPlayer::Play() {
  if (playing_ || failed_) return;
  if (!clip_) {
    // A clip that was missing or refused at load ends here: say so where it shows.
    Log::Warning("[Video] the player on '{}' has no clip to play", object() ? object()->name() : std::string());
    return;
  }
  // Set before the first frame is shown, because a decoding failure in ShowFrameAt clears it again
  // through Fail.
  playing_ = true;
  AttachPicture();
  ShowFrameAt(time_);
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  // With -1 no index counts as shown, so the next Play decodes even frame 0 again.
  shownFrame_ = -1;
  if (!picture_->pixels->empty()) picture_->pixels->Clear();
}

void VideoPlayer::OnEnable() {
  AttachPicture();
  if (playOnAwake) Play();
}

void VideoPlayer::OnUpdate() {
  AttachPicture();  // a target set after the enable
  if (!playing_ || !clip_) return;
  const double length = clip_->length();
  time_ += Time::deltaTime();
  if (time_ >= length) {
    if (isLooping && length > 0) {
      // Keeps the overshoot so loops do not drift: 2.03 s in a 2 s clip goes on at 0.03 s.
      time_ = std::fmod(time_, length);
    } else {
      time_ = length;
      playing_ = false;  // the last frame stays
    }
  }
  ShowFrameAt(time_);
}

void VideoPlayer::AttachPicture() {
  if (Image* image = targetImage.get(); image && image->sprite() != picture_) image->SetSprite(picture_);
}

void VideoPlayer::ShowFrameAt(double seconds) {
  const std::int32_t count = clip_->frameCount();
  // At 30 frames per second, 1.5 s gives frame 45. The end of a 60-frame clip, 2 s, gives 60 and
  // is clamped to 59, the last frame.
  const auto index = static_cast<std::int32_t>(
      std::clamp<double>(std::floor(seconds * clip_->frameRate()), 0.0, static_cast<double>(count - 1)));
  // The game may update faster than the clip's rate; the same frame is not decoded twice.
  if (index == shownFrame_) return;
  std::string error;
  if (!decoder_) decoder_ = VideoDecoder::Open(clip_, error);
  if (!decoder_ || !decoder_->DecodeTo(index, *picture_->pixels, error)) {
    Log::Warning("[Video] '{}' cannot be played: {}", clip_->path(), error);
    Fail();
    return;
  }
  picture_->pixelSize = {static_cast<float>(clip_->width()), static_cast<float>(clip_->height())};
  shownFrame_ = index;
  AttachPicture();
}

void VideoPlayer::Fail() {
  failed_ = true;
  decoder_.reset();
  Stop();
}

}  // namespace platform
