// SIGTERM and SIGINT as a request to quit. The handler only sets a flag; the engine reads it as it
// reads a closed window's request (Engine::quitRequested), so the frame loop ends and every quit
// step runs. A second signal, once the first has been taken, ends the process at once.
#pragma once

namespace platform {

class QuitSignals {
 public:
  // Installs the handlers (once; later calls do nothing).
  static void Catch();
  // A quit signal has arrived.
  static bool Received();
  // Tests: forgets a signal that arrived.
  static void Reset();
};

}  // namespace platform
