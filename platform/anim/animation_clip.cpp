#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace platform {

Vec3 ClipCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  if (span <= 0) return next->value;
  return Vec3::Lerp(prev->value, next->value, (time - prev->time) / span);
}

void AnimationClip::SortEvents() {
  std::stable_sort(events.begin(), events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace platform
