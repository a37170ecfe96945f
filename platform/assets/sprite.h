// A sprite: a picture the UI and the board draw. Either an image file (png; the renderer loads
// its pixels), pixels made at run time (a video frame), or neither: a path with no readable
// picture, drawn as the plain missing-picture mark.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/pixel_image.h"
#include "platform/core/math.h"
#include "platform/core/resource.h"

namespace platform {

class Sprite : public Resource {
 public:
  ~Sprite() override;

  Vec2 pixelSize{64, 64};       // width and height in pixels
  float pixelsPerUnit = 100;    // pixels per world unit (UI native size is pixelSize * 100 / this)
  std::string imageFile;        // absolute path of the png, empty when there is none
  // Pixels made at run time, drawn in place of a file; an empty picture draws nothing.
  std::shared_ptr<PixelImage> pixels;

  // No picture of its own: drawn as the missing-picture mark.
  bool missing() const { return imageFile.empty() && !pixels; }

  // Size a UI image takes at its native size.
  Vec2 NativeUiSize() const {
    float k = pixelsPerUnit > 0 ? 100.f / pixelsPerUnit : 1.f;
    return {pixelSize.x * k, pixelSize.y * k};
  }
};

// What a sprite path with no readable picture loads as: a missing sprite 128 pixels square,
// with one warning naming the path.
std::shared_ptr<Sprite> MissingSprite(const std::string& path);

// Registers the sprite kind (png files) and the missing-picture stand-in with the resource
// loader; runs once, also done by any use of Sprite.
void RegisterSpriteKind();

}  // namespace platform
