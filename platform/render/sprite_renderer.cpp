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

void SpriteRenderer::Draw(const RenderView& view, std::vector<DrawItem>& out) const {
  if (!sprite || sprite->pixelsPerUnit <= 0) return;
  const Transform& t = transform();
  Vec2 half = sprite->pixelSize * (0.5f / sprite->pixelsPerUnit);
  Vec3 c = view.worldToScreen(t.position());
  if (c.z <= 0) return;
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, 0};
  t.TransformPointsForDrawing(corners, 4);
  Vec3 onScreen[4];
  view.WorldToScreenFour(corners, onScreen);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const Vec3& p : onScreen) {
    if (p.z <= 0) return;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  DrawItem& item = AddItem(out, DrawKind::Image);
  item.center = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
  item.size = {maxX - minX, maxY - minY};
  item.depth = c.z;
  Color tint = Tint(color, MaterialTint());
  if (!sprite->imageFile.empty()) {
    item.imagePath = sprite->imageFile;
    item.color = tint;
  } else {
    item.color = Tint(sprite->color, tint);
    item.shape = static_cast<PictureShape>(static_cast<int>(sprite->shape));
    item.text = sprite->label;
    item.labelColor = Tint(sprite->labelColor, tint);
  }
}

}  // namespace platform
