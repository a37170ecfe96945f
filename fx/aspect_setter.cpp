/*
 * Measures the screen once, at creation, and multiplies camera views, UI scales and positions, and
 * content scales by factors derived from width / height. Cameras get theirs from CameraFactor; the
 * UI and content factors are computed on wide screens and otherwise applied with the value their
 * fields already hold. Results overwrite the objects' own values, so running it twice would scale
 * them twice.
 */
#include "fx/aspect_setter.h"

#include <cmath>
#include <numbers>

#include "platform/core/object.h"
#include "platform/input/screen.h"

PLATFORM_REGISTER_COMPONENT(AspectSetter)

namespace {
// Below this the screen is narrower than the reference; above the wide threshold, wider.
constexpr float kNarrowCameraAspect = 0.55625f;
constexpr float kWideCameraAspect = 0.575f;
// The UI and the game contents follow from a slightly lower aspect than the cameras.
constexpr float kWideContentAspect = 0.56875f;
constexpr float kReferenceHeight = 1920;
constexpr float kReferenceWidth = 1080;
}  // namespace

void AspectSetter::VisitFields(platform::FieldVisitor& v) {
  v.Field("cams", cams);
  v.Field("uiObjects", uiObjects);
  v.Field("gameContents", gameContents);
  v.Field("uiMultiFactor", uiMultiFactor);
  v.Field("objectMultiFactor", objectMultiFactor);
}

float AspectSetter::CameraFactor(float aspect, bool orthographic) {
  // An aspect of 0.75 gives an orthographic camera 0.75 / 0.5625 = 1.333; a perspective one keeps
  // its field of view.
  if (aspect > kWideCameraAspect) return orthographic ? aspect / kReferenceAspect : 1.0f;
  // An aspect of 0.45 gives 0.5625 / 0.45 = 1.25: the view grows taller by as much as the screen
  // is narrower, which keeps the visible width.
  if (aspect < kNarrowCameraAspect) return kReferenceAspect / aspect;
  return 1.0f;
}

void AspectSetter::OnCreate() {
  const auto width = static_cast<float>(platform::Screen::width());
  const auto height = static_cast<float>(platform::Screen::height());
  aspect = width / height;

  for (const auto& cam : cams) {
    platform::Camera* c = cam.get();
    if (!c) continue;
    float m = CameraFactor(aspect, c->orthographic);
    if (c->orthographic) {
      c->orthographicSize *= m;
    } else {
      constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;
      // The visible extent grows with the tangent of the half-angle, not with the angle, so the
      // tangent is scaled. A 60 degree view with factor 1.25 becomes about 71.6 degrees, not 75.
      float half = std::atan(std::tan(c->fieldOfView * kToRadians / 2.0f) * m);
      c->fieldOfView = 2.0f * half / kToRadians;
    }
  }

  // Equals 0.5625 / aspect. On 1536 x 2048 the reference width for that height is 1152, and 1152 /
  // 1536 gives 0.75.
  if (aspect > kWideContentAspect) uiMultiFactor = (height / kReferenceHeight * kReferenceWidth) / width;
  for (const auto& ui : uiObjects) {
    if (platform::RectTransform* r = ui.get()) r->transform().SetLocalScale(r->transform().localScale() * uiMultiFactor);
  }
  for (const auto& ui : uiObjects) {
    if (platform::RectTransform* r = ui.get()) r->SetAnchoredPosition(r->anchoredPosition() * uiMultiFactor);
  }

  // The inverse of the computed UI factor: the same 1536 x 2048 screen gives 1.333.
  if (aspect > kWideContentAspect) objectMultiFactor = aspect / kReferenceAspect;
  for (const auto& content : gameContents) {
    if (platform::Object* o = content.get()) o->transform().SetLocalScale(o->transform().localScale() * objectMultiFactor);
  }
}
