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

  void Draw(const RenderView& view, std::vector<DrawItem>& out) const override;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace platform
