/*
 * Each item is compared only with the one just before it, so equal items that are not neighbours
 * are counted again. DrawnAlike requires SameState, so setPassCalls never exceeds batches, and
 * batches never exceeds drawCalls.
 */
#include "platform/render/render_stats.h"

namespace platform {

namespace {

bool SameState(const DrawItem& a, const DrawItem& b) {
  if (a.pass != b.pass || a.view != b.view || a.hasClip != b.hasClip) return false;
  // The corners matter only when both items clip, so differing values in unclipped items do not
  // count as a state change.
  return !a.hasClip || (a.clipMin == b.clipMin && a.clipMax == b.clipMax);
}

bool DrawnAlike(const DrawItem& a, const DrawItem& b) {
  if (a.kind != b.kind || !SameState(a, b)) return false;
  if (a.kind == DrawKind::Image) return a.imagePath == b.imagePath;
  if (a.kind == DrawKind::Text) return a.fontPixels == b.fontPixels && a.bold == b.bold;
  return true;
}

}  // namespace

RenderStats CountRenderStats(const DrawList& list) {
  RenderStats stats;
  const DrawItem* previous = nullptr;
  for (const DrawItem& item : list.items) {
    ++stats.drawCalls;
    if (!previous || !SameState(*previous, item)) ++stats.setPassCalls;
    if (!previous || !DrawnAlike(*previous, item)) ++stats.batches;
    previous = &item;
  }
  return stats;
}

}  // namespace platform
