/*
 * Flies a pooled shadow from the origin object to the spot where it stood before Init, shrinking
 * it on the way, then leaves it idle until the next Init.
 */
#include "board/move_disapear_shadow.h"

#include <algorithm>

#include "fx/object_pool_controller.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

PLATFORM_REGISTER_COMPONENT(MoveDisapearShadow)

void MoveDisapearShadow::Init(platform::Object* origin) {
  platform::Transform& t = transform();
  // Must be read before SetPosition below overwrites it.
  initTargetPos = t.position().xy();
  initPos = origin->transform().position().xy();
  platform::Vec3 s = origin->transform().localScale();
  initScale = {s.x, s.y};
  t.SetPosition({initPos.x, initPos.y, 0});
  t.SetLocalScale({initScale.x, initScale.y, t.localScale().z});
  moveTime = 0.7f;
  speed = platform::Random::Range(0.8f, 1.2f);
  started_ = true;
}

void MoveDisapearShadow::OnUpdate() {
  if (!started_) return;
  moveTime -= platform::Time::deltaTime() * 2;
  if (moveTime > 0.5f) return;
  if (moveTime > 0.05f) {
    // The motion eases out: at speed 1, moveTime 0.5 gives e = 0, and 0.25 gives k = 0.5 and e =
    // 0.75, so a quarter of the size is left.
    float k = std::clamp(2 * speed * moveTime, 0.0f, 1.0f);
    float e = std::clamp(1 - k * k, 0.0f, 1.0f);
    platform::Transform& t = transform();
    platform::Vec2 p = initPos + (initTargetPos - initPos) * e;
    t.SetPosition({p.x, p.y, 0});
    t.SetLocalScale({initScale.x * (1 - e), initScale.y * (1 - e), t.localScale().z});
    return;
  }
  started_ = false;
  ObjectPoolController::ReturnInstance(object());
}
