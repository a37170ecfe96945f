// Drives the UI as a finger would, through the pointer input path.
#pragma once

#include <string_view>

namespace platform {
class Object;
}

namespace testsupport {

// Presses and releases the pointer at the centre of the object at `path` (from a scene root,
// "Canvas/Shop/ButtonBuy"); true when the click reached a clickable on that object, so a
// hidden or covered one fails.
bool PressButton(std::string_view path);
// The same for an object found otherwise (one of several copies of a template).
bool PressButton(platform::Object* target);

}  // namespace testsupport
