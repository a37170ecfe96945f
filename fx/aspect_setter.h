// Fits a scene laid out for the 1080 x 1920 portrait screen (aspect 0.5625) to the real screen,
// once, when it is created: cameras see the same width on narrower screens and more on wider
// ones, and on wider screens the listed UI objects shrink and the game contents grow. It does
// not follow later changes of the screen's size.
#pragma once

#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

class AspectSetter : public platform::Component {
  PLATFORM_COMPONENT(AspectSetter)

 public:
  static constexpr float kReferenceAspect = 0.5625f;  // 1080 / 1920

  std::vector<platform::Handle<platform::Camera>> cams;           // cameras to adapt (designer)
  std::vector<platform::Handle<platform::RectTransform>> uiObjects;  // UI rectangles to scale (designer)
  std::vector<platform::Handle<platform::Object>> gameContents;   // game objects to scale (designer)
  float uiMultiFactor = 1;      // the UI objects' factor; computed on wide screens (designer)
  float objectMultiFactor = 1;  // the game contents' factor; computed on wide screens (designer)
  float aspect = 0;             // screen width / height when created

  // The factor for one camera on a screen of `aspect`: orthographic sizes are multiplied by it,
  // perspective views widen their half-angle's tangent by it.
  static float CameraFactor(float aspect, bool orthographic);

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
};
