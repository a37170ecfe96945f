// A flat picture in the world (the circles of the board and their parts): the sprite at its
// size in world units (pixels / pixels per unit, times the object's scale), tinted by `color`.
#pragma once

#include <memory>

#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/render/renderer.h"

namespace platform {

class SpriteRenderer : public Renderer {
  PLATFORM_COMPONENT(SpriteRenderer)

 public:
  std::shared_ptr<Sprite> sprite;   // nothing is drawn without one
  Color color = Color::White();     // tint, multiplied by the first material's colour

  void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const override;
  void Write(std::uint32_t item, DrawItem& out) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct Size {
    float width, height, pixelsPerUnit;
  };
  struct Placement {
    float centerX, centerY, width, height, depth;
    std::int32_t shown;  // 0: behind the camera or across its plane
  };
  // Works out where the sprite lands on the screen.
  Placement Place(const RenderView& view) const;
  mutable PlacementMemo<Size, Placement> placed_;
  mutable Placement prepared_{};  // the latest Prepare's
};

}  // namespace platform
