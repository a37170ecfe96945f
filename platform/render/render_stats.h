// What the renderer does for one frame's draw list, as the profiler counts it:
//   draw calls      every item drawn (each goes to the renderer on its own);
//   batches         runs of consecutive items drawn alike (same kind, picture or font, pass,
//                   view and clip), which a batching renderer could send as one;
//   set-pass calls  changes of render state between consecutive items (pass, camera view,
//                   clip rectangle), the first item's state counting as one.
#pragma once

#include <cstdint>

#include "platform/render/draw_list.h"

namespace platform {

struct RenderStats {
  std::int64_t drawCalls = 0;
  std::int64_t batches = 0;
  std::int64_t setPassCalls = 0;
};

RenderStats CountRenderStats(const DrawList& list);

}  // namespace platform
