/*
 * Keeps one process-wide table of 32 names under a mutex; looking up a new name claims the first
 * free slot, so its number depends on the order of first requests.
 */
#include "platform/core/layers.h"

#include <array>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[Layers::kDefault] = "Default";
    n[Layers::kUI] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  std::lock_guard lock(g_mutex);
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  // Slot 0 is taken by "Default" and 5 by "UI", so the first new name gets 1.
  for (int i = 1; i < 32; ++i) {
    if (i == kUI || !names[i].empty()) continue;
    names[i] = std::string(name);
    return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  std::lock_guard lock(g_mutex);
  return Names()[layer];
}

}  // namespace platform
