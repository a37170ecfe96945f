#include "tests/support/ui_driver.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace testsupport {

bool PressButton(std::string_view path) {
  using namespace platform;
  auto* rt = Object::FindInScenes<RectTransform>(path);
  if (!rt || !rt->object()->activeInHierarchy()) return false;
  Canvas::UpdateAll();
  const Vec2 centre = rt->ScreenRect().center();
  Component* target = UiInput::ClickableAt(centre);
  const bool reaches = target && target->object() == rt->object() && dynamic_cast<Clickable*>(target)->IsClickable();
  UiInput::PointerDown(centre);
  UiInput::PointerUp(centre);
  return reaches;
}

}  // namespace testsupport
