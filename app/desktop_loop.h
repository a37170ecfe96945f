// The game in a desktop window: the frame loop on a real clock, window events to the engine,
// the mouse as the finger, and the screenshot of the last frame. This part lives in the window
// module (with the display, sound and image libraries) that the executable loads only when a
// window is to open; a headless run never loads it.
#pragma once

#include <functional>

#include "app/app_options.h"

// The module's entry, looked up by this name.
inline constexpr const char* kRunDesktopEntry = "LinkBattleRunDesktop";

// Opens the window, resets the engine on a steady clock, loads the first scene with
// `loadFirstScene` and runs until the window closes or the frame count is reached. Returns the
// exit code (non-zero without a display, a failed scene or a screenshot that was not written).
extern "C" int LinkBattleRunDesktop(const AppOptions* options, const std::function<bool()>* loadFirstScene);
using RunDesktopFn = int (*)(const AppOptions*, const std::function<bool()>*);
