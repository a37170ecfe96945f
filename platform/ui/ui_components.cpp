// Every UI component type by name, for scene and template files.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(RectTransform)
PLATFORM_REGISTER_COMPONENT(Canvas)
PLATFORM_REGISTER_COMPONENT(Image)
PLATFORM_REGISTER_COMPONENT(Text)
PLATFORM_REGISTER_COMPONENT(Shadow)
PLATFORM_REGISTER_COMPONENT(Mask)
PLATFORM_REGISTER_COMPONENT(Button)
PLATFORM_REGISTER_COMPONENT(ScrollView)
PLATFORM_REGISTER_COMPONENT(Dropdown)
PLATFORM_REGISTER_COMPONENT(LayoutItem)
PLATFORM_REGISTER_COMPONENT(HorizontalLayout)
PLATFORM_REGISTER_COMPONENT(VerticalLayout)
PLATFORM_REGISTER_COMPONENT(GridLayout)
PLATFORM_REGISTER_COMPONENT(SizeFitter)

namespace detail {
// Referenced by RectTransform so that this file (and its registrations) is always linked.
void UiComponentTypesAnchor() {}
}  // namespace detail

}  // namespace platform
