/*
 * Keeps component factories by name in one registry built on first use, so static registrations
 * find it ready in whatever order they run.
 */
#include "platform/core/component_types.h"

#include "platform/core/factory_registry.h"

namespace platform {

namespace {
FactoryRegistry<ComponentTypes::Factory>& Registry() {
  static auto* r = new FactoryRegistry<ComponentTypes::Factory>();  // outlives every static user
  return *r;
}
}  // namespace

bool ComponentTypes::Register(std::string name, Factory factory) {
  Registry().Register(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) {
  // An empty factory gives nullptr here; calling it would throw.
  Factory f = Registry().Find(name);
  return f ? f() : nullptr;
}

bool ComponentTypes::IsRegistered(std::string_view name) { return Registry().Contains(name); }

std::vector<std::string> ComponentTypes::Names() { return Registry().Names(); }

}  // namespace platform
