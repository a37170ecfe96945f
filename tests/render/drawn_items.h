// What the renderers under one object draw through one camera view, written out at once, and
// the pixels an item covers (tests).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_view.h"
#include "platform/render/renderer.h"

namespace rendertest {

inline std::vector<platform::DrawItem> DrawnItems(platform::Object* root, const platform::RenderView& view) {
  std::vector<platform::DrawKey> keys;
  for (platform::Renderer* r : root->GetComponentsInChildren<platform::Renderer>())
    if (r->enabled() && view.Shows(r->object()->layer())) r->Prepare(view, keys);
  std::vector<platform::DrawItem> items(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i].renderer->Write(keys[i].item, items[i]);
  return items;
}

// A box in pixels from the screen's top-left corner, as the draw list gives them.
struct PixelBox {
  platform::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  void Add(platform::Vec2 p) { lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)}; }
  void Add(const platform::DrawItem& item) {
    Add(item.center - item.size * 0.5f);
    Add(item.center + item.size * 0.5f);
    for (platform::Vec2 p : item.points) Add(p);
  }
  bool Overlaps(const PixelBox& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

}  // namespace rendertest
