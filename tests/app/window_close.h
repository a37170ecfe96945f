// Asks a window on the X display to close as a window manager does when its close button is
// pressed (the WM_DELETE_WINDOW message), so that the game takes it as its own close request.
#pragma once

#include <string>

namespace apptest {

// The id of the first window named `name` on $DISPLAY, waiting until one is mapped; 0 when the
// search fails.
unsigned long FindWindow(const std::string& name);
// Sends the close request; false with `error` set when the display or libX11 is missing.
bool RequestWindowClose(unsigned long window, std::string& error);

}  // namespace apptest
