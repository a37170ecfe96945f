/*
 * Turns the safe area from pixels into anchor fractions of the screen: on a 1000 by 2000 screen,
 * an area of 1000 by 1800 at (0, 100) gives anchors (0, 0.05) and (1, 0.95).
 */
#include "fx/safe_area.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

PLATFORM_REGISTER_COMPONENT(SafeArea)

void SafeArea::OnCreate() {
  auto* rect = object()->GetComponent<platform::RectTransform>();
  if (!rect) {
    platform::Log::Warning("SafeArea on {}: the object has no UI rectangle; nothing fitted", object()->name());
    return;
  }
  const platform::ScreenRect area = platform::Screen::safeArea();
  const auto w = static_cast<float>(platform::Screen::width());
  const auto h = static_cast<float>(platform::Screen::height());
  rect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}
