/*
 * Picks one source's items from a frame; the pointers last until `items` changes.
 */
#include "platform/render/draw_list.h"

namespace platform {

std::vector<const DrawItem*> DrawList::From(const std::string& name) const {
  std::vector<const DrawItem*> out;
  for (auto& item : items)
    if (item.source == name) out.push_back(&item);
  return out;
}

}  // namespace platform
