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

DrawItem& Renderer::AddItem(std::vector<DrawItem>& out, DrawKind kind) const {
  DrawItem& item = out.emplace_back();
  item.kind = kind;
  item.pass = DrawPass::World;
  item.source = object()->name();
  item.layer = object()->layer();
  item.sortingOrder = sortingOrder;
  return item;
}

float PixelsAt(const RenderView& view, Vec3 worldPoint, float worldLength) {
  return PixelsAt(view, worldPoint, view.worldToScreen(worldPoint), worldLength);
}

float PixelsAt(const RenderView& view, Vec3 worldPoint, Vec3 onScreen, float worldLength) {
  Vec3 b = view.worldToScreen(worldPoint + view.up * worldLength);
  return Vec2::Distance(onScreen.xy(), b.xy());
}

}  // namespace platform
