// Stands in for a model's mesh: a box, sphere or capsule in one colour, tinted by the first
// material. MeshRenderer and SkinnedMeshRenderer are the two kinds the game tells apart (the
// hero's mesh renderers move to the "Player" layer, its skinned ones keep theirs).
#pragma once

#include <span>
#include <string_view>

#include "platform/core/component_types.h"
#include "platform/render/renderer.h"

namespace platform {

enum class ShapeKind { Box, Sphere, Capsule };
constexpr std::string_view kShapeKindNames[] = {"Box", "Sphere", "Capsule"};
constexpr std::span<const std::string_view> EnumNames(ShapeKind) { return kShapeKindNames; }

class ShapeRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Box;  // what stands in for the mesh
  Vec3 size{1, 1, 1};                // local extent: box sides; sphere diameter x; capsule diameter x, height y
  Vec3 center{};                     // local offset of the shape's centre
  Color color = Color::White();      // base colour, multiplied by the first material's

  // The colour it is drawn in: its own tinted by the first material, or that material's alone.
  Color DrawnColor() const {
    const Material* m = materials.empty() ? nullptr : materials.front().get();
    return m && m->replacesColor ? m->color : Tint(color, MaterialTint());
  }

  void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const override;
  void Write(std::uint32_t item, DrawItem& out) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct Inputs {
    std::int32_t shape;
    Vec3 size, center;
  };
  // Where a Prepare put the shape on the screen.
  struct Placement {
    DrawKind kind = DrawKind::Rect;
    Vec2 center, size;
    float depth = 0, cornerRadius = 0;
    std::int32_t shown = 0;  // 0: behind the camera or across its plane
  };
  // Works out where the shape lands on the screen.
  Placement Place(const RenderView& view) const;
  mutable PlacementMemo<Inputs, Placement> placed_;
  mutable Placement prepared_;  // the latest Prepare's
};

class MeshRenderer : public ShapeRenderer {
  PLATFORM_COMPONENT(MeshRenderer)
};

class SkinnedMeshRenderer : public ShapeRenderer {
  PLATFORM_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace platform
