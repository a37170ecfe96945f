/*
 * Finds an animator controller's int parameters, triggers and states by name with a scan from the
 * front, so the first of two equal names wins and an unknown name gives -1.
 */
#include "platform/anim/animator_controller.h"

namespace platform {

namespace {
std::int32_t IndexOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<std::int32_t>(i);
  return -1;
}
}  // namespace

std::int32_t AnimatorController::FindInt(std::string_view name) const { return IndexOf(ints, name); }

std::int32_t AnimatorController::FindTrigger(std::string_view name) const { return IndexOf(triggers, name); }

std::int32_t AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace platform
