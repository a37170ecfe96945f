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

void WorldText::Draw(const RenderView& view, std::vector<DrawItem>& out) const {
  if (text.empty()) return;
  Vec3 world = transform().position();
  Vec3 p = view.worldToScreen(world);
  if (p.z <= 0) return;
  float pixels = PixelsAt(view, world, p, fontSize * std::abs(transform().lossyScale().y));
  if (pixels < 1) return;
  DrawItem& item = AddItem(out, DrawKind::Text);
  item.center = p.xy();
  item.depth = p.z;
  item.text = text;
  item.fontPixels = pixels;
  item.color = Tint(color, MaterialTint());
  item.outlineColor = outlineColor;
}

}  // namespace platform
