// Reads finger 0 each frame while the player may link: a held touch over the board finds the
// circles under it on the "Circle" layer and feeds them to the selector; its release ends the
// link. A touch over a UI element never reaches the board, and a release over one keeps the
// link for the next touch.
#pragma once

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

class CircleSelector;

class InputController : public platform::Component {
  PLATFORM_COMPONENT(InputController)

 public:
  platform::Handle<CircleSelector> circleSelector;  // on the same object
  platform::Handle<platform::Camera> cam2D;         // the first enabled camera named with "2D"

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  int circleLayer_ = -1;
};
