// A designer-set curve of one float over time: keys with in and out slopes, joined by cubic
// Hermite pieces, held flat before the first key and after the last. Easings are such curves
// (two keys with flat slopes make the smooth step 3t^2 - 2t^3).
#pragma once

#include <vector>

#include "platform/core/fields.h"

namespace platform {

struct CurveKeyframe {
  float time = 0;        // where the key sits on the curve's axis
  float value = 0;       // the curve's value there
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  void VisitFields(FieldVisitor& v);
};

class AnimationCurve {
 public:
  std::vector<CurveKeyframe> keys;  // in time order; an empty curve is "not set"

  // From (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  bool empty() const { return keys.empty(); }
  // The value at `time` (0 for an empty curve).
  float Evaluate(float time) const;

  void VisitFields(FieldVisitor& v);
};

}  // namespace platform
