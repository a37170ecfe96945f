/*
 * Stores a type's declared entries and looks them up by name. Instance and static method
 * declarations pass through Add, so running the base's declarations first lets a derived entry
 * win. Lookups return pointers into the maps, so they must not be held across later changes to the
 * table.
 */
#include "platform/core/method_table.h"

namespace platform {

MethodTable& MethodTable::Add(std::string name, MethodEntry entry) {
  auto& list = methods_[std::move(name)];
  for (auto& m : list) {
    if (m.params == entry.params && m.isStatic == entry.isStatic) {
      // Overwriting in place keeps the entry's position, which decides the fallback in
      // FindFileCall.
      m = std::move(entry);  // a derived type replaces its base's entry
      return *this;
    }
  }
  list.push_back(std::move(entry));
  return *this;
}

MethodTable& MethodTable::StaticProperty(std::string name, std::function<std::any()> get) {
  statics_[std::move(name)] = std::move(get);
  return *this;
}

const MethodTable::MethodEntry* MethodTable::FindFileCall(std::string_view name, CallArg::Kind kind) const {
  auto it = methods_.find(name);
  if (it == methods_.end()) return nullptr;
  // Fallback for a kind no overload takes: with overloads (int32_t) then (std::string), a Float
  // argument reaches the int32_t one, which receives 0.
  const MethodEntry* first = nullptr;
  for (auto& m : it->second) {
    if (m.isStatic || !m.fileCall) continue;
    if (m.takes == kind) return &m;
    if (!first) first = &m;
  }
  return first;
}

const std::vector<MethodTable::MethodEntry>* MethodTable::FindMethods(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

const std::function<std::any()>* MethodTable::FindStaticProperty(std::string_view name) const {
  auto it = statics_.find(name);
  return it == statics_.end() ? nullptr : &it->second;
}

const MethodTable::EventEntry* MethodTable::FindEvent(std::string_view name) const {
  auto it = events_.find(name);
  return it == events_.end() ? nullptr : &it->second;
}

}  // namespace platform
