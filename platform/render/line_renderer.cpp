/*
 * Draws a line through its points as a single polyline item. Prepare projects the points for one
 * view, works out their pixel widths and adds a key; Write then moves those buffers into the draw
 * item, so one Prepare feeds one Write. RenderSystem::BuildFrame finishes both for a view before
 * starting the next, so cameras can share the buffers.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(LineRenderer)

void ColorGradient::VisitFields(FieldVisitor& v) {
  v.Field("start", start);
  v.Field("end", end);
}

void LineRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("positions", positions);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("colorGradient", colorGradient);
}

void LineRenderer::SetPositionCount(std::int32_t count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

Vec3 LineRenderer::GetPosition(std::int32_t index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(std::int32_t index, Vec3 p) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::Prepare(const RenderView& view, std::vector<DrawKey>& keys) const {
  // With a single point, n - 1 below would be a division by zero.
  if (positions.size() < 2) return;
  preparedPoints_.clear();
  preparedWidths_.clear();
  const size_t n = positions.size();
  float depthSum = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec3 world = useWorldSpace ? positions[i] : transform().TransformPointForDrawing(positions[i]);
    Vec3 p = view.worldToScreen(world);
    // No key is added yet, so the half-filled buffers are never written out.
    if (p.z <= 0) return;  // crosses the camera plane: not drawn
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    preparedPoints_.push_back(p.xy());
    preparedWidths_.push_back(PixelsAt(view, world, p, startWidth + (endWidth - startWidth) * t));
    depthSum += p.z;
  }
  // The whole line is sorted as one item, by its points' mean distance.
  preparedDepth_ = depthSum / static_cast<float>(n);
  AddKey(keys, preparedDepth_);
}

void LineRenderer::Write(std::uint32_t, DrawItem& item) const {
  StartItem(item, DrawKind::Polyline);
  Color tint = MaterialTint();
  item.color = Tint(colorGradient.start, tint);
  item.endColor = Tint(colorGradient.end, tint);
  item.points = std::move(preparedPoints_);
  item.widths = std::move(preparedWidths_);
  item.depth = preparedDepth_;
  // Read from the item because the move emptied the member.
  item.center = item.points.front();
}

}  // namespace platform
