#include "platform/core/reset_hooks.h"

#include <vector>

#include "platform/core/engine.h"

namespace platform {

namespace {

// Filled by static initialisers, so built on first use.
std::vector<ResetHooks::Fn>& Hooks() {
  static std::vector<ResetHooks::Fn> hooks;
  return hooks;
}

}  // namespace

bool ResetHooks::Add(Fn reset) {
  Hooks().push_back(reset);
  return true;
}

void ResetHooks::ResetAll() {
  Engine::Reset();
  for (Fn reset : Hooks()) reset();
}

}  // namespace platform
