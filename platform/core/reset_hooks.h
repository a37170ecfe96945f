// One reset point for the process-wide state: tables, the save root, service stand-ins, settings,
// the screen. A class that keeps static state registers its reset once, beside its statics, in
// its .cpp:
//
//   PLATFORM_RESET_HOOK(StageController::ResetStatics);
//
// and the test world puts it back with everything else before and after every test; nobody calls
// it by hand. A hook leaves its statics as a fresh process has them. Registrations (component
// types, scenes, named types, methods) are the program, not state: no hook clears them.
#pragma once

namespace platform {

class ResetHooks {
 public:
  using Fn = void (*)();
  // Use PLATFORM_RESET_HOOK. Returns true so that it can initialise a static.
  static bool Add(Fn reset);
  // Destroys every object and scene first (Engine::Reset, manual clock), so that destroy steps
  // still find the state they use; then runs every hook in the order they were added.
  static void ResetAll();
};

}  // namespace platform

#define PLATFORM_RESET_HOOK_CAT2(a, b) a##b
#define PLATFORM_RESET_HOOK_CAT(a, b) PLATFORM_RESET_HOOK_CAT2(a, b)
// `fn` is a function or static member function taking nothing; it must be reachable from the
// file's namespace scope (a public static member, or a function of the file).
#define PLATFORM_RESET_HOOK(fn)                                                       \
  namespace {                                                                         \
  [[maybe_unused]] const bool PLATFORM_RESET_HOOK_CAT(resetHook_, __LINE__) =         \
      ::platform::ResetHooks::Add([] { fn(); });                                      \
  }                                                                                   \
  static_assert(true)
