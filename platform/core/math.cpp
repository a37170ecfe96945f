/*
 * Builds, decomposes and blends unit quaternions, and parses hex colours. AngleAxis is the base
 * step: Euler multiplies three of its results, and LookRotation falls back on it when up fixes no
 * roll. EulerAngles and EulerAngleZ go through the same two helpers, so they agree on z. Nothing
 * here keeps state between calls.
 */
#include "platform/core/math.h"

#include <cstring>
#include <numbers>

namespace platform {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative rounds to exactly
// 360 once 360 is added; the last test turns that into 0.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3{}) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r == Vec3{}) {
    // Up gives no roll to keep: the shortest arc from +z.
    const Vec3 axis = Vec3::Cross({0, 0, 1}, f);
    // Here f lies on the z axis, so the cross product gives no direction: +z needs no turn, -z
    // takes a half turn about y.
    if (axis.Length() < 1e-5f) return f.z > 0 ? Identity() : AngleAxis(180, {0, 1, 0});
    const float d = f.z < -1 ? -1 : (f.z > 1 ? 1 : f.z);
    return AngleAxis(std::acos(d) * kRad2Deg, axis);
  }
  const Vec3 u = Vec3::Cross(f, r);
  // The matrix with columns r, u, f, as a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // The branches keep s well above zero for the divisions; s is four times the component found
  // from it. Forward -z with up +y gives m00 = -1, m11 = 1, m22 = -1, so the m11 branch runs with
  // s = 4 and y = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

namespace {
// sin of the x angle of EulerAngles, clamped.
float EulerSinX(const Quat& q) {
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value past 1, where asin returns NaN.
  return sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
}
// The z angle in radians, given that sin.
float EulerZ(const Quat& q, float sinX) {
  // Near a pitch of 90 degrees, up or down, y and z turn about the same line; z is then 0 and
  // EulerAngles gives the whole turn to y.
  if (std::fabs(sinX) < 0.9999f) return std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return 0;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the Y*X*Z order.
  const float sinX = EulerSinX(*this);
  float ex = std::asin(sinX);
  float ey;
  if (std::fabs(sinX) < 0.9999f) ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
  else ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(EulerZ(*this, sinX) * kRad2Deg)};
}

float Quat::EulerAngleZ() const { return Wrap360(EulerZ(*this, EulerSinX(*this)) * kRad2Deg); }

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal inputs bring sin(th) close to 0, so a normalized straight blend replaces the
  // division below.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / l, r.y / l, r.z / l, r.w / l};
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// out is written only on success. "#FF8000" gives 1, 128/255 and 0, and alpha keeps its starting
// 1.
bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace platform
