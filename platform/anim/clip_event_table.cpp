/*
 * Keeps handlers in a map by name, where a later registration under the same name replaces the
 * earlier one and chained calls go on with the same table.
 */
#include "platform/anim/clip_event_table.h"

namespace platform {

const ClipEventTable::Entry* ClipEventTable::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

ClipEventTable& ClipEventTable::Add(std::string name, ClipEventArg::Kind takes,
                                    std::function<void(Component&, const ClipEventArg&)> call) {
  entries_.insert_or_assign(std::move(name), Entry{takes, std::move(call)});
  return *this;
}

}  // namespace platform
