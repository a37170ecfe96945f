// The base of everything drawn in the world: materials, a sorting order and the step that turns
// the component into draw items for one camera view. A renderer draws only while its object is
// active in hierarchy and it is enabled; a camera draws it only when it shows its object's layer.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/assets/material.h"
#include "platform/core/component.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_view.h"

namespace platform {

class Renderer;

// One item a renderer will draw through the current view: where it sorts (lower orders first,
// far before near) and which of the renderer's items it is.
struct DrawKey {
  std::int32_t sortingOrder = 0;
  float depth = 0;                     // distance from the camera
  const Renderer* renderer = nullptr;
  std::uint32_t item = 0;              // the renderer's own number for it
};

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

  // Drawing through one view takes two steps. Prepare works out what the renderer shows and
  // adds a key for each item; once the keys of every renderer are in drawing order, Write fills
  // in each item, a new one in the list, before the renderer is prepared again.
  virtual void Prepare(const RenderView& view, std::vector<DrawKey>& keys) const = 0;
  virtual void Write(std::uint32_t item, DrawItem& out) const = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // A key for this renderer's item `item` at `depth`.
  void AddKey(std::vector<DrawKey>& keys, float depth, std::uint32_t item = 0) const {
    keys.push_back({sortingOrder, depth, this, item});
  }
  // The kind and the fields every renderer sets (pass, source, layer, sorting order).
  void StartItem(DrawItem& item, DrawKind kind) const;
};

// Where a renderer's last draws through up to two cameras put it, kept for reuse while the
// camera's view (RenderView::stamp), the world pose (Transform::worldPoseStamp) and the
// renderer's own inputs stand. What is reused is what working it out again would give, bit for
// bit: the inputs are compared by their bytes (structs of 4-byte fields, no padding).
template <class Inputs, class Placement>
class PlacementMemo {
 public:
  // The placement kept for these, or the one `place()` works out, kept for the next frame.
  template <class Place>
  Placement Get(std::uint64_t view, std::uint64_t pose, const Inputs& inputs, Place&& place) {
    if (const Placement* kept = Find(view, pose, inputs)) return *kept;
    const Placement placed = place();
    Keep(view, pose, inputs, placed);
    return placed;
  }

 private:
  const Placement* Find(std::uint64_t view, std::uint64_t pose, const Inputs& inputs) const {
    for (const Entry& e : entries_)
      if (e.view == view && view != 0 && e.pose == pose && std::memcmp(&e.inputs, &inputs, sizeof inputs) == 0)
        return &e.placement;
    return nullptr;
  }
  void Keep(std::uint64_t view, std::uint64_t pose, const Inputs& inputs, const Placement& placement) {
    // The entry of the same view if there is one, else the older.
    Entry* e = entries_[0].view == view ? &entries_[0] : entries_[1].view == view ? &entries_[1] : &entries_[next_ ^= 1];
    *e = {view, pose, inputs, placement};
  }

  struct Entry {
    std::uint64_t view = 0, pose = 0;
    Inputs inputs{};
    Placement placement{};
  };
  Entry entries_[2];
  std::uint8_t next_ = 0;
};

// Multiplies two colours channel by channel.
inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// How many pixels `worldLength` covers at `worldPoint` through `view` (along its up axis).
float PixelsAt(const RenderView& view, Vec3 worldPoint, float worldLength);
// The same when the point's place on the screen (view.worldToScreen(worldPoint)) is known.
float PixelsAt(const RenderView& view, Vec3 worldPoint, Vec3 onScreen, float worldLength);

}  // namespace platform
