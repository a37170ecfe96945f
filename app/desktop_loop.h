// The game in a desktop window: the frame loop on a real clock, window events to the engine,
// the mouse as the finger, and the screenshot of the last frame.
#pragma once

#include <functional>

#include "app/app_options.h"

// Opens the window, resets the engine on a steady clock, loads the first scene with
// `loadFirstScene` and runs until the window closes or the frame count is reached. Returns the
// exit code (non-zero without a display, a failed scene or a screenshot that was not written).
int RunDesktop(const AppOptions& options, const std::function<bool()>& loadFirstScene);
