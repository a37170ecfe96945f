// How a service hands a result back to the thread that should run it (the game passes its
// main-thread queue; tests run results inline or collect them). Must be callable from any thread.
#pragma once

#include <functional>

namespace platform {

using Executor = std::function<void(std::function<void()>)>;

// Runs the work at once on whatever thread hands it over.
inline Executor InlineExecutor() {
  return [](std::function<void()> work) { work(); };
}

}  // namespace platform
