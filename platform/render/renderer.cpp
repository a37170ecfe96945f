/*
 * Gives concrete renderers their common parts: access to the first material, an item prefilled
 * with source, layer and order, and helpers for tinting and for turning world lengths into pixels.
 * Position, size and colour are left for each Draw to fill in.
 */
#include "platform/render/renderer.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials.front() = std::move(m);
}

Color Renderer::MaterialTint() const {
  auto m = material();
  return m ? m->color : Color::White();
}

void Renderer::VisitFields(FieldVisitor& v) {
  v.Field("materials", materials);
  v.Field("sortingOrder", sortingOrder);
}

DrawItem Renderer::NewItem(DrawKind kind) const {
  DrawItem item;
  item.kind = kind;
  item.pass = DrawPass::World;
  item.source = object()->name();
  item.layer = object()->layer();
  item.sortingOrder = sortingOrder;
  return item;
}

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Projects both ends of the length and measures between them on screen, so perspective is
// included. The view's worldToScreen must be set, since calling an empty std::function throws.
float PixelsAt(const RenderView& view, Vec3 worldPoint, float worldLength) {
  Vec3 a = view.worldToScreen(worldPoint);
  Vec3 b = view.worldToScreen(worldPoint + view.up * worldLength);
  return Vec2::Distance(a.xy(), b.xy());
}

}  // namespace platform
