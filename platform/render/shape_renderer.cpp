#include "platform/render/shape_renderer.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(MeshRenderer)
PLATFORM_REGISTER_COMPONENT(SkinnedMeshRenderer)

void ShapeRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("shape", shape);
  v.Field("size", size);
  v.Field("center", center);
  v.Field("color", color);
}

ShapeRenderer::Placement ShapeRenderer::Place(const RenderView& view) const {
  const Transform& t = transform();
  // The centre, then for boxes and capsules the corners of the local box, in one walk.
  const Vec3 half = shape == ShapeKind::Capsule ? Vec3{size.x, std::max(size.x, size.y), size.x} * 0.5f : size * 0.5f;
  Vec3 world[9] = {center};
  const std::size_t count = shape == ShapeKind::Sphere ? 1 : 9;
  for (std::size_t i = 1; i < count; ++i) {
    const int k = static_cast<int>(i) - 1;
    world[i] = center + Vec3{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z};
  }
  t.TransformPointsForDrawing(world, count);
  const Vec3 worldCenter = world[0];
  Vec3 c = view.worldToScreen(worldCenter);
  if (c.z <= 0) return {};  // behind the camera

  if (shape == ShapeKind::Sphere) {
    Vec3 s = t.lossyScale();
    float radius = 0.5f * size.x * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    Vec3 r = view.worldToScreen(worldCenter + view.right * radius);
    Vec3 u = view.worldToScreen(worldCenter + view.up * radius);
    float px = std::max(Vec2::Distance(c.xy(), r.xy()), Vec2::Distance(c.xy(), u.xy()));
    return {DrawKind::Circle, c.xy(), {2 * px, 2 * px}, c.z, 0, 1};
  }

  // Boxes and capsules: the screen rectangle around the projected corners.
  Vec3 onScreen[8];
  view.WorldToScreenFour(world + 1, onScreen);
  view.WorldToScreenFour(world + 5, onScreen + 4);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const Vec3& p : onScreen) {
    if (p.z <= 0) return {};  // crosses the camera plane: not drawn rather than drawn wrong
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Placement placed{DrawKind::Rect, {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}, {maxX - minX, maxY - minY}, c.z, 0, 1};
  if (shape == ShapeKind::Capsule) {
    placed.kind = DrawKind::RoundedRect;
    placed.cornerRadius = 0.5f * std::min(placed.size.x, placed.size.y);
  }
  return placed;
}

void ShapeRenderer::Prepare(const RenderView& view, std::vector<DrawKey>& keys) const {
  const Inputs inputs{static_cast<std::int32_t>(shape), size, center};
  const std::uint64_t pose = transform().worldPoseStamp();
  prepared_ = placed_.Get(view.stamp, pose, inputs, [&] { return Place(view); });
  if (prepared_.shown && view.Overlaps(prepared_.center, prepared_.size)) AddKey(keys, prepared_.depth);
}

void ShapeRenderer::Write(std::uint32_t, DrawItem& item) const {
  StartItem(item, prepared_.kind);
  item.color = DrawnColor();
  item.depth = prepared_.depth;
  item.center = prepared_.center;
  item.size = prepared_.size;
  item.cornerRadius = prepared_.cornerRadius;
}

}  // namespace platform
