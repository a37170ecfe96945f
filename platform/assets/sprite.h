// A sprite: a picture the UI and the board draw. Either an image file (png; the renderer loads
// its pixels), pixels made at run time (a video frame), or, where no art exists, a generated
// picture: a coloured shape with a short label.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/pixel_image.h"
#include "platform/core/math.h"
#include "platform/core/resource.h"

namespace platform {

enum class SpriteShape : int { Rect, RoundedRect, Circle, Diamond };

class Sprite : public Resource {
 public:
  ~Sprite() override;

  Vec2 pixelSize{64, 64};       // width and height in pixels
  float pixelsPerUnit = 100;    // pixels per world unit (UI native size is pixelSize * 100 / this)
  std::string imageFile;        // absolute path of the png, empty for a generated sprite
  // Pixels made at run time, drawn in place of a file; an empty picture draws nothing.
  std::shared_ptr<PixelImage> pixels;

  // --- generated sprites (imageFile empty)
  bool generated = false;
  Color color = Color::White();   // fill of the shape
  SpriteShape shape = SpriteShape::Rect;
  std::string label;              // drawn centred on the shape; may be empty
  Color labelColor = Color::White();

  // Size a UI image takes at its native size.
  Vec2 NativeUiSize() const {
    float k = pixelsPerUnit > 0 ? 100.f / pixelsPerUnit : 1.f;
    return {pixelSize.x * k, pixelSize.y * k};
  }
};

// The picture generated for a sprite path that has no file ("Sprites/UI/HeroIcon/12001"), or
// nullptr for paths outside "Sprites/". The colour is chosen stably from the path.
std::shared_ptr<Sprite> GenerateSprite(const std::string& path);

// Registers the sprite kind (png files) and the generator with the resource loader; runs once,
// also done by any use of Sprite.
void RegisterSpriteKind();

}  // namespace platform
