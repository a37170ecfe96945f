// Runs the game in a window through the window module, loaded now (see desktop_loop.h).
#pragma once

#include <functional>

#include "app/app_options.h"

// The module's exit code, or 1 (with the reason on stderr) when the module cannot be loaded.
int RunDesktop(const AppOptions& options, const std::function<bool()>& loadFirstScene);
