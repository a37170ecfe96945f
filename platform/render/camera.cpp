/*
 * Turns a camera's settings, its object's pose and the screen size into matrices, pixel viewports
 * and layer masks. Pixel figures go through Pixels, which reads Screen anew, so a resize shows up
 * on the next call. screenProjection bundles both matrices with the viewport and reuses its last
 * result while its inputs stand; WorldToScreenPoint runs on it, while ScreenToWorldPoint works out
 * the inverse directly.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/enabled_set.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(Camera)

namespace {
float Clamped(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

struct PixelRect {
  float x, y, w, h;
};

// The edges are clamped rather than the size, so a rectangle hanging off the screen is cut: x =
// -0.25 with width 1 on an 800 pixel wide screen gives x = 0 and w = 600.
PixelRect Pixels(const ViewportRect& r) {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  const float x0 = Clamped(r.x), y0 = Clamped(r.y);
  const float x1 = Clamped(r.x + r.width), y1 = Clamped(r.y + r.height);
  return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float TanHalfFov(float fovDegrees) { return std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f); }
}  // namespace

void ViewportRect::VisitFields(FieldVisitor& v) {
  v.Field("x", x);
  v.Field("y", y);
  v.Field("width", width);
  v.Field("height", height);
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("orthographic", orthographic);
  v.Field("orthographicSize", orthographicSize);
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  v.Field("depth", depth);
  v.Field("cullingLayers", cullingLayers);
  v.Field("backgroundColor", backgroundColor);
  v.Field("rect", rect);
}

std::uint32_t Camera::shownLayers() const {
  std::uint32_t mask = 0;
  for (const std::string& name : cullingLayers) {
    if (name == kEveryLayer) return ~0u;
    const int layer = Layers::NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

bool Camera::ShowsLayer(std::int32_t layer) const {
  // The range is checked first because shifting a 32-bit mask by a negative count, or by 32 or
  // more, is undefined.
  return layer >= 0 && layer < 32 && ((shownLayers() >> layer) & 1u);
}

float Camera::pixelX() const { return Pixels(rect).x; }
float Camera::pixelY() const { return Pixels(rect).y; }
std::int32_t Camera::pixelWidth() const { return static_cast<std::int32_t>(std::lround(Pixels(rect).w)); }
std::int32_t Camera::pixelHeight() const { return static_cast<std::int32_t>(std::lround(Pixels(rect).h)); }

float Camera::aspect() const {
  PixelRect p = Pixels(rect);
  return p.h > 0 && p.w > 0 ? p.w / p.h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Our frame looks down +z; camera space looks down -z.
  return Mat4::Scaling({1, 1, -1}) * Mat4::Rotation(t.rotation().Inverse()) * Mat4::Translation(-t.position());
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * a;
    return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

ScreenProjection Camera::screenProjection() const {
  const PixelRect p = Pixels(rect);
  // Holds what both matrices and the viewport are made from. A new input to either matrix has to
  // join it, or a stale projection would be returned.
  const KeptProjection from{transform().worldPoseStamp(), orthographic ? 1 : 0, 0, orthographicSize, fieldOfView,
                            nearClipPlane, farClipPlane, p.x, p.y, p.w, p.h};
  if (std::memcmp(&from, &keptFrom_, sizeof from) != 0) {
    kept_ = {viewMatrix(), projectionMatrix(), p.x, p.y, p.w, p.h};
    keptFrom_ = from;
  }
  return kept_;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return screenProjection()(world); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const PixelRect p = Pixels(rect);
  const float nx = p.w > 0 ? (screen.x - p.x) / p.w * 2 - 1 : 0;
  const float ny = p.h > 0 ? (screen.y - p.y) / p.h * 2 - 1 : 0;
  const float d = screen.z;
  float hh = orthographicSize;
  // In perspective the view's half height grows with distance. With 60 degrees, d = 10 and an 800
  // x 600 viewport it is about 5.77, so the right edge (nx = 1) lies about 7.70 to the side.
  if (!orthographic) hh = d * TanHalfFov(fieldOfView);
  const Vec3 local{nx * hh * aspect(), ny * hh, d};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

std::vector<Camera*> Camera::EnabledCameras() {
  std::vector<Camera*> out;
  for (Camera* c : EnabledOfType<Camera>())
    if (c->enabled() && !c->IsBeingDestroyed()) out.push_back(c);
  // Stable, so cameras of equal depth keep the order EnabledOfType gave them.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace platform
