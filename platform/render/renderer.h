// The base of everything drawn in the world: materials, a sorting order and the step that turns
// the component into draw items for one camera view. A renderer draws only while its object is
// active in hierarchy and it is enabled; a camera draws it only when it shows its object's layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/material.h"
#include "platform/core/component.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_view.h"

namespace platform {

class Renderer : public Component {
 public:
  // The looks of the renderer; the game swaps them at run time (a glowing clone). The first
  // material's colour tints what is drawn.
  std::vector<std::shared_ptr<Material>> materials;
  // Lower is drawn first within one camera; equal orders draw far before near.
  std::int32_t sortingOrder = 0;

  // The first material, or none.
  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
  // Replaces the first material (adds one when the list is empty).
  void SetMaterial(std::shared_ptr<Material> m);
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }
  // The first material's colour, white without one.
  Color MaterialTint() const {
    const Material* m = materials.empty() ? nullptr : materials.front().get();
    return m ? m->color : Color::White();
  }

  // Appends what this renderer shows through `view`.
  virtual void Draw(const RenderView& view, std::vector<DrawItem>& out) const = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // Appends an item with the fields every renderer sets (source, layer, sorting order).
  DrawItem& AddItem(std::vector<DrawItem>& out, DrawKind kind) const;
};

// Multiplies two colours channel by channel.
inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// How many pixels `worldLength` covers at `worldPoint` through `view` (along its up axis).
float PixelsAt(const RenderView& view, Vec3 worldPoint, float worldLength);

}  // namespace platform
