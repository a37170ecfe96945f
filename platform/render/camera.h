// A camera: where the world is seen from, how it is projected, and which part of the screen it
// fills. It holds no drawing code: the renderer reads its matrices, layers, depth and background.
// The camera looks along its object's forward axis (+z) with its up axis (+y) up; its object's
// scale is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/mat4.h"
#include "platform/core/math.h"
#include "platform/render/screen_projection.h"

namespace platform {

// A part of the screen in fractions of its size, from the bottom-left.
struct ViewportRect {
  float x = 0, y = 0;               // the lower-left corner
  float width = 1, height = 1;
  void VisitFields(FieldVisitor& v);
};

class Camera : public Component {
  PLATFORM_COMPONENT(Camera)

 public:
  void VisitFields(FieldVisitor& v) override;

  // --- designer fields
  bool orthographic = false;       // true: parallel view sized by orthographicSize
  float orthographicSize = 5;      // half the view's height in world units (orthographic)
  float fieldOfView = 60;          // the vertical view angle in degrees (perspective)
  float nearClipPlane = 0.3f;      // nearest distance drawn, in world units in front of the camera
  float farClipPlane = 1000;       // farthest distance drawn
  float depth = 0;                 // cameras draw in increasing depth; higher draws on top
  // The layers shown, by name (layer numbers are given out at run time, so a file cannot know
  // them); kEveryLayer shows every layer, an empty list none.
  std::vector<std::string> cullingLayers{std::string(kEveryLayer)};
  Color backgroundColor = Color::Black();
  ViewportRect rect;               // the part of the screen drawn into, clamped to the screen

  static constexpr std::string_view kEveryLayer = "Everything";

  bool ShowsLayer(std::int32_t layer) const;
  std::uint32_t shownLayers() const;  // the mask in effect

  // --- the camera's part of the screen, in pixels
  float pixelX() const;
  float pixelY() const;
  std::int32_t pixelWidth() const;
  std::int32_t pixelHeight() const;
  // Width / height of that part (1 when it has no height).
  float aspect() const;

  // --- conversions; screen points are pixels from the screen's bottom-left, y up
  // z of the result: the distance in front of the camera along its view (negative: behind).
  // A point in the camera's own plane (perspective) maps to the viewport's centre.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The same mapping with the camera's matrices and viewport taken once, for the many points of
  // one frame (valid until the camera or the screen changes).
  ScreenProjection screenProjection() const;
  // z of `screen`: the distance in front of the camera at which the world point lies.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // --- for the renderer: camera space looks down -z; clip space z runs -1 (near) to 1 (far)
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // The cameras of active objects that are enabled, by depth (ties in hierarchy order).
  static std::vector<Camera*> EnabledCameras();

 private:
  // The latest screenProjection and what it was worked out from, reused while that stands.
  struct KeptProjection {
    std::uint64_t pose = 0;  // Transform::worldPoseStamp
    std::int32_t orthographic = 0;
    std::int32_t unused = 0;  // no padding: the parts are compared as bytes
    float orthographicSize = 0, fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0;
    float x = 0, y = 0, width = 0, height = 0;  // the viewport in pixels
  };
  mutable KeptProjection keptFrom_;
  mutable ScreenProjection kept_;
};

}  // namespace platform
