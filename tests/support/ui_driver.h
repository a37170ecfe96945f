// Drives the UI as a finger would, through the pointer input path.
#pragma once

#include <string_view>

namespace testsupport {

// Presses and releases the pointer at the centre of the object at `path` (from a scene root,
// "Canvas/Shop/ButtonBuy"); true when the click reached a clickable on that object, so a
// hidden or covered one fails.
bool PressButton(std::string_view path);

}  // namespace testsupport
