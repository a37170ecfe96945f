/*
 * Turns a label into at most one text item: Prepare projects the object, drops labels behind the
 * camera or under one pixel high, and keeps the position and size that Write then reads. Write
 * therefore relies on the latest Prepare being for the same view.
 */
#include "platform/render/world_text.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(WorldText)

void WorldText::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("text", text);
  v.Field("color", color);
  v.Field("outlineColor", outlineColor);
  v.Field("fontSize", fontSize);
}

void WorldText::Prepare(const RenderView& view, std::vector<DrawKey>& keys) const {
  if (text.empty()) return;
  Vec3 world = transform().position();
  Vec3 p = view.worldToScreen(world);
  if (p.z <= 0) return;
  // The absolute value keeps mirrored objects readable: fontSize 0.5 at scale -2 is 1 world unit
  // high.
  float pixels = PixelsAt(view, world, p, fontSize * std::abs(transform().lossyScale().y));
  if (pixels < 1) return;
  preparedAt_ = p;
  preparedPixels_ = pixels;
  AddKey(keys, p.z);
}

void WorldText::Write(std::uint32_t, DrawItem& item) const {
  StartItem(item, DrawKind::Text);
  item.center = preparedAt_.xy();
  item.depth = preparedAt_.z;
  item.text = text;
  item.fontPixels = preparedPixels_;
  item.color = Tint(color, MaterialTint());
  item.outlineColor = outlineColor;
}

}  // namespace platform
