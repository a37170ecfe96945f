#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace platform {

CurveValue ClipCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  auto prev = next - 1;
  // An active flag is on or off: it keeps the earlier key's value up to the next key.
  if (property == CurveProperty::Active) return prev->value;
  float span = next->time - prev->time;
  if (span <= 0) return next->value;
  const float t = (time - prev->time) / span;
  CurveValue out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * t;
  return out;
}

void AnimationClip::SortEvents() {
  std::stable_sort(events.begin(), events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace platform
