// A line through points, drawn as a strip whose width goes from `startWidth` to `endWidth` and
// whose colour goes along `colorGradient`. Points are in the object's local space unless
// `useWorldSpace` is set.
#pragma once

#include "platform/core/component_types.h"
#include "platform/render/renderer.h"

namespace platform {

// Colours along a line, from its first point (t = 0) to its last (t = 1).
struct ColorGradient {
  Color start = Color::White();  // at the first point
  Color end = Color::White();    // at the last point

  Color Evaluate(float t) const { return Color::Lerp(start, end, Clamp01(t)); }
  void VisitFields(FieldVisitor& v);
};

class LineRenderer : public Renderer {
  PLATFORM_COMPONENT(LineRenderer)

 public:
  std::vector<Vec3> positions;   // the points, in order
  bool useWorldSpace = false;    // points are world positions rather than local ones
  float startWidth = 0.1f;       // world units at the first point
  float endWidth = 0.1f;         // world units at the last point
  ColorGradient colorGradient;   // tinted by the first material

  std::int32_t positionCount() const { return static_cast<std::int32_t>(positions.size()); }
  // New points are at the origin; a negative count is taken as 0.
  void SetPositionCount(std::int32_t count);
  // Out-of-range indices read as the origin and are ignored when written.
  Vec3 GetPosition(std::int32_t index) const;
  void SetPosition(std::int32_t index, Vec3 p);
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const override;
  void Write(std::uint32_t item, DrawItem& out) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  // The latest Prepare's: the points on the screen and their widths, and their mean depth.
  mutable std::vector<Vec2> preparedPoints_;
  mutable std::vector<float> preparedWidths_;
  mutable float preparedDepth_ = 0;
};

}  // namespace platform
