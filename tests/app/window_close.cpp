/*
 * Finds a window by its title with the xdotool command and posts it a close message through Xlib
 * functions looked up at run time. The numeric window id is all that passes from the first step to
 * the second.
 */
#include "tests/app/window_close.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace apptest {

unsigned long FindWindow(const std::string& name) {
  // xdotool (from scripts/setup) waits for the window to be mapped.
  const std::string command = "xdotool search --sync --name '" + name + "' 2>/dev/null";
  // A null pipe skips pclose; otherwise pclose runs on each return and waits for the command to
  // end.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  unsigned long id = 0;
  // Reads the first id only; empty output makes fscanf return EOF, which also ends in 0.
  if (!pipe || std::fscanf(pipe.get(), "%lu", &id) != 1) return 0;
  return id;
}

bool RequestWindowClose(unsigned long window, std::string& error) {
  // Opened at run time: the tests link no display library of their own.
  void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    error = ::dlerror();
    return false;
  }
  // decltype takes the signature from the header without calling the function, so nothing has to
  // be linked.
  auto openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(::dlsym(lib, "XOpenDisplay"));
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(::dlsym(lib, "XInternAtom"));
  auto sendEvent = reinterpret_cast<decltype(&XSendEvent)>(::dlsym(lib, "XSendEvent"));
  auto closeDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(::dlsym(lib, "XCloseDisplay"));
  if (!openDisplay || !internAtom || !sendEvent || !closeDisplay) {
    error = "libX11 lacks a function";
    return false;
  }
  Display* display = openDisplay(nullptr);
  if (!display) {
    error = "no X display";
    return false;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs, hence data.l below.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = sendEvent(display, window, False, NoEventMask, &event);
  closeDisplay(display);  // flushes the request
  // A nonzero status says the event was queued, not that the window acted on it.
  if (!sent) error = "the close request could not be sent";
  return sent != 0;
}

}  // namespace apptest
