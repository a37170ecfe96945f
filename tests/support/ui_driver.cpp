/*
 * Looks up an object, brings the canvases up to date and clicks the centre of its screen rect.
 */
#include "tests/support/ui_driver.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace testsupport {

bool PressButton(std::string_view path) { return PressButton(platform::Object::FindInScenes(path)); }

bool PressButton(platform::Object* target) {
  using namespace platform;
  auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
  if (!rt || !rt->object()->activeInHierarchy()) return false;
  Canvas::UpdateAll();
  const Vec2 centre = rt->ScreenRect().center();
  // Looked up before the press, since the click may change what lies there. The press is sent even
  // when something else is hit.
  Component* hit = UiInput::ClickableAt(centre);
  const bool reaches = hit && hit->object() == rt->object() && dynamic_cast<Clickable*>(hit)->IsClickable();
  UiInput::PointerDown(centre);
  UiInput::PointerUp(centre);
  return reaches;
}

}  // namespace testsupport
