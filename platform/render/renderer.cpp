/*
 * Keeps the material list and sorting order that world renderers share, copies the common fields
 * into draw items and converts world lengths to pixels.
 */
#include "platform/render/renderer.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials.front() = std::move(m);
}

void Renderer::VisitFields(FieldVisitor& v) {
  v.Field("materials", materials);
  v.Field("sortingOrder", sortingOrder);
}

void Renderer::StartItem(DrawItem& item, DrawKind kind) const {
  item.kind = kind;
  item.pass = DrawPass::World;
  item.source = object()->name();
  item.layer = object()->layer();
  item.sortingOrder = sortingOrder;
}

float PixelsAt(const RenderView& view, Vec3 worldPoint, float worldLength) {
  return PixelsAt(view, worldPoint, view.worldToScreen(worldPoint), worldLength);
}

// Projects a second point worldLength further along the camera's up axis and measures the gap:
// points landing at y 300 and y 260 give 40 pixels.
float PixelsAt(const RenderView& view, Vec3 worldPoint, Vec3 onScreen, float worldLength) {
  Vec3 b = view.worldToScreen(worldPoint + view.up * worldLength);
  return Vec2::Distance(onScreen.xy(), b.xy());
}

}  // namespace platform
