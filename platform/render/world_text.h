// Text placed in the world (damage numbers): centred on its object, facing the camera, with an
// optional outline.
#pragma once

#include <string>

#include "platform/core/component_types.h"
#include "platform/render/renderer.h"

namespace platform {

class WorldText : public Renderer {
  PLATFORM_COMPONENT(WorldText)

 public:
  std::string text;                       // UTF-8, any language of the translation table
  Color color = Color::White();           // fill colour, tinted by the first material
  Color outlineColor = Color::Clear();    // no outline while its alpha is 0
  float fontSize = 0.5f;                  // height of a line in world units at scale 1

  void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const override;
  void Write(std::uint32_t item, DrawItem& out) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  mutable Vec3 preparedAt_;  // the latest Prepare's: on the screen, z the distance
  mutable float preparedPixels_ = 0;
};

}  // namespace platform
