/*
 * Finds the two keys around a time and blends their values and slopes; times outside the keys are
 * answered before the search.
 */
#include "platform/anim/animation_curve.h"

namespace platform {

void CurveKeyframe::VisitFields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("value", value);
  v.Field("inTangent", inTangent);
  v.Field("outTangent", outTangent);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve c;
  c.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
  return c;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The time lies strictly between the first and last key here, so the scan stops at the last key
  // at the latest.
  size_t i = 1;
  while (keys[i].time < time) ++i;
  const CurveKeyframe& a = keys[i - 1];
  const CurveKeyframe& b = keys[i];
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. Flat keys (0, 0)
  // and (2, 10) at time 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::VisitFields(FieldVisitor& v) { v.Field("keys", keys); }

}  // namespace platform
