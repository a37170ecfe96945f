#include "platform/core/component_types.h"

#include <map>
#include <mutex>

namespace platform {

namespace {
std::map<std::string, ComponentTypes::Factory, std::less<>>& Registry() {
  static auto* r = new std::map<std::string, ComponentTypes::Factory, std::less<>>();
  return *r;
}
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

bool ComponentTypes::Register(std::string name, Factory factory) {
  std::lock_guard lock(Mutex());
  Registry()[std::move(name)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) {
  Factory f;
  {
    std::lock_guard lock(Mutex());
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    f = it->second;
  }
  return f();
}

bool ComponentTypes::IsRegistered(std::string_view name) {
  std::lock_guard lock(Mutex());
  return Registry().find(name) != Registry().end();
}

std::vector<std::string> ComponentTypes::Names() {
  std::lock_guard lock(Mutex());
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

}  // namespace platform
