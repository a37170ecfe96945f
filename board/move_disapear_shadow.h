// The fading shadow a removed circle leaves: full size for 0.1 s of game time, then it shrinks
// to nothing and goes back to the pool 0.325 s after it appeared.
#pragma once

#include "platform/core/component_types.h"
#include "platform/core/math.h"

class MoveDisapearShadow : public platform::Component {
  PLATFORM_COMPONENT(MoveDisapearShadow)

 public:
  platform::Vec2 initPos{};
  platform::Vec2 initTargetPos{};
  platform::Vec2 initScale{1, 1};
  float moveTime = 0.4f;  // runs down at twice game time once started
  float speed = 1;

  // Starts the shadow on the circle it stands for (already placed at its position).
  void Init(platform::Object* origin);

 protected:
  void OnUpdate() override;

 private:
  bool started_ = false;
};
