/*
 * Turns touches into calls on the selector: circles under the finger extend the link, and the end
 * of the touch finishes it. OnStart finds the selector, layer and camera, and OnUpdate does
 * nothing while the selector or camera is absent.
 */
#include "board/input_controller.h"

#include "board/board_battle.h"
#include "board/board_gates.h"
#include "board/circle_selector.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/ui_input.h"

PLATFORM_REGISTER_COMPONENT(InputController)

void InputController::OnStart() {
  circleSelector.Reset(object()->GetComponent<CircleSelector>());
  circleLayer_ = platform::Layers::NameToLayer("Circle");
  for (platform::Camera* c : platform::Object::FindAllOfType<platform::Camera>()) {
    if (c->isActiveAndEnabled() && c->object()->name().find("2D") != std::string::npos) {
      cam2D.Reset(c);
      break;
    }
  }
}

void InputController::OnUpdate() {
  if (!BoardBattle::Get().IsPlayerInput()) return;
  CircleSelector* selector = circleSelector.get();
  platform::Camera* cam = cam2D.get();
  if (!selector || !cam) return;
  const auto& touches = platform::Input::touches();
  if (touches.empty()) return;
  bool finger0 = false;
  for (const platform::Touch& t : touches) finger0 = finger0 || t.fingerId == 0;
  if (!finger0) return;
  const platform::Touch& first = touches.front();
  if (platform::UiInput::IsOverUi(first.position)) return;
  // The end of a touch is handled before the block test, so a link can still finish while input is
  // blocked. A cancelled touch counts as a release.
  if (first.phase == platform::TouchPhase::Ended || first.phase == platform::TouchPhase::Cancelled) {
    selector->FinishSelect();
    return;
  }
  if (BoardGates::Get().IsBlockInput()) return;
  platform::Vec3 point = cam->ScreenToWorldPoint({first.position.x, first.position.y, 0});
  point.z = 0;
  for (platform::Collider2D* c : platform::Physics2D::OverlapPointAll(point.xy())) {
    platform::Object* o = c->object();
    if (o && o->layer() == circleLayer_) selector->GetTouched(o, point);
  }
  // Drawn after the hits are handled, so the guide line starts from a circle that joined in this
  // same frame.
  selector->DrawLines(point);
}
