#include "platform/core/quit_signals.h"

#include <csignal>

#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int) { received = 1; }

}  // namespace

void QuitSignals::Catch() {
  static const bool once = [] {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Calls in progress go on; the default comes back, so a second signal is not held up.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)once;
}

bool QuitSignals::Received() { return received != 0; }

void QuitSignals::Reset() { received = 0; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::QuitSignals::Reset);
