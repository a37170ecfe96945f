// Fits its own UI rectangle to the screen's safe area (the part no notch or rounded corner
// covers), once, when it is created.
#pragma once

#include "platform/core/component_types.h"

class SafeArea : public platform::Component {
  PLATFORM_COMPONENT(SafeArea)

 protected:
  void OnCreate() override;
};
