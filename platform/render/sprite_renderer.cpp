#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("color", color);
}

SpriteRenderer::Placement SpriteRenderer::Place(const RenderView& view) const {
  const Transform& t = transform();
  Vec2 half = sprite->pixelSize * (0.5f / sprite->pixelsPerUnit);
  Vec3 c = view.worldToScreen(t.position());
  if (c.z <= 0) return {};
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, 0};
  t.TransformPointsForDrawing(corners, 4);
  Vec3 onScreen[4];
  view.WorldToScreenFour(corners, onScreen);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const Vec3& p : onScreen) {
    if (p.z <= 0) return {};
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, maxX - minX, maxY - minY, c.z, 1};
}

void SpriteRenderer::Prepare(const RenderView& view, std::vector<DrawKey>& keys) const {
  if (!sprite || sprite->pixelsPerUnit <= 0) return;
  const Size size{sprite->pixelSize.x, sprite->pixelSize.y, sprite->pixelsPerUnit};
  const std::uint64_t pose = transform().worldPoseStamp();
  prepared_ = placed_.Get(view.stamp, pose, size, [&] { return Place(view); });
  if (prepared_.shown && view.Overlaps({prepared_.centerX, prepared_.centerY}, {prepared_.width, prepared_.height}))
    AddKey(keys, prepared_.depth);
}

void SpriteRenderer::Write(std::uint32_t, DrawItem& item) const {
  StartItem(item, DrawKind::Image);
  item.center = {prepared_.centerX, prepared_.centerY};
  item.size = {prepared_.width, prepared_.height};
  item.depth = prepared_.depth;
  // Without a file the painter draws its missing-picture mark.
  item.imagePath = sprite->imageFile;
  item.color = Tint(color, MaterialTint());
}

}  // namespace platform
