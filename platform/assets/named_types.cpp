#include "platform/assets/named_types.h"

#include <exception>
#include <mutex>

namespace platform {

namespace {

std::map<std::string, std::unique_ptr<NamedType>, std::less<>>& Registry() {
  static auto* r = new std::map<std::string, std::unique_ptr<NamedType>, std::less<>>();
  return *r;
}
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

NamedResult Fail(NamedFailure f, std::string message) { return NamedResult{f, {}, std::move(message)}; }

std::string TypeList(const std::vector<std::any>& args) {
  std::string s;
  for (auto& a : args) s += (s.empty() ? "" : ", ") + std::string(a.type().name());
  return s;
}

}  // namespace

NamedType& NamedType::StaticProperty(std::string name, std::function<std::any()> get) {
  statics_[std::move(name)] = std::move(get);
  return *this;
}

NamedType& NamedType::AddMethod(std::string name, bool isStatic, std::vector<std::type_index> params, Body body) {
  auto& list = methods_[std::move(name)];
  for (auto& m : list) {
    if (m.params == params) {
      m = MethodEntry{isStatic, std::move(params), std::move(body)};
      return *this;
    }
  }
  list.push_back(MethodEntry{isStatic, std::move(params), std::move(body)});
  return *this;
}

NamedResult NamedType::GetStatic(std::string_view property) const {
  auto it = statics_.find(property);
  if (it == statics_.end()) return Fail(NamedFailure::UnknownMember, name_ + " has no static property '" + std::string(property) + "'");
  try {
    return NamedResult{NamedFailure::None, it->second(), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(property) + " threw: " + e.what());
  } catch (...) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(property) + " threw");
  }
}

NamedResult NamedType::ChangeHandler(const std::any& instance, std::string_view event, const std::any& handler, bool add) const {
  auto it = events_.find(event);
  if (it == events_.end()) return Fail(NamedFailure::UnknownMember, name_ + " has no event '" + std::string(event) + "'");
  if (std::type_index(handler.type()) != it->second.handlerType)
    return Fail(NamedFailure::WrongArguments, name_ + "." + std::string(event) + ": the handler has the wrong type");
  void* self = unwrap_(instance);
  if (!self) return Fail(NamedFailure::NoInstance, name_ + "." + std::string(event) + ": no instance");
  try {
    bool changed = it->second.change(self, handler, add);
    return NamedResult{NamedFailure::None, add ? std::any() : std::any(changed), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(event) + " threw: " + e.what());
  } catch (...) {
    return Fail(NamedFailure::Threw, name_ + "." + std::string(event) + " threw");
  }
}

NamedResult NamedType::AddHandler(const std::any& instance, std::string_view event, const std::any& handler) const {
  return ChangeHandler(instance, event, handler, true);
}

NamedResult NamedType::RemoveHandler(const std::any& instance, std::string_view event, const std::any& handler) const {
  return ChangeHandler(instance, event, handler, false);
}

NamedResult NamedType::Call(const std::any& instance, std::string_view method, const std::vector<std::any>& args) const {
  auto it = methods_.find(method);
  if (it == methods_.end()) return Fail(NamedFailure::UnknownMember, name_ + " has no method '" + std::string(method) + "'");
  const MethodEntry* found = nullptr;
  for (auto& m : it->second) {
    if (m.params.size() != args.size()) continue;
    bool match = true;
    for (size_t i = 0; i < args.size() && match; ++i) match = m.params[i] == std::type_index(args[i].type());
    if (match) {
      found = &m;
      break;
    }
  }
  const std::string what = name_ + "." + std::string(method);
  if (!found) return Fail(NamedFailure::WrongArguments, what + " takes no arguments (" + TypeList(args) + ")");
  void* self = nullptr;
  if (!found->isStatic) {
    self = unwrap_(instance);
    if (!self) return Fail(NamedFailure::NoInstance, what + ": no instance");
  }
  try {
    return NamedResult{NamedFailure::None, found->body(self, args), {}};
  } catch (const std::exception& e) {
    return Fail(NamedFailure::Threw, what + " threw: " + e.what());
  } catch (...) {
    return Fail(NamedFailure::Threw, what + " threw");
  }
}

bool NamedType::HasMethod(std::string_view method, const std::vector<std::type_index>& params) const {
  auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  for (auto& m : it->second)
    if (m.params == params) return true;
  return false;
}

NamedType& NamedTypes::DefineErased(std::string name, NamedType::Unwrap unwrap) {
  std::lock_guard lock(Mutex());
  auto& slot = Registry()[name];
  if (!slot) slot = std::make_unique<NamedType>(name, std::move(unwrap));
  return *slot;
}

const NamedType* NamedTypes::Find(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

void NamedTypes::Unregister(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

namespace {
NamedResult Unknown(std::string_view type) { return Fail(NamedFailure::UnknownType, "no type named '" + std::string(type) + "'"); }
}  // namespace

NamedResult NamedTypes::GetStatic(std::string_view type, std::string_view property) {
  auto* t = Find(type);
  return t ? t->GetStatic(property) : Unknown(type);
}

NamedResult NamedTypes::AddHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler) {
  auto* t = Find(type);
  return t ? t->AddHandler(instance, event, handler) : Unknown(type);
}

NamedResult NamedTypes::RemoveHandler(std::string_view type, const std::any& instance, std::string_view event, const std::any& handler) {
  auto* t = Find(type);
  return t ? t->RemoveHandler(instance, event, handler) : Unknown(type);
}

NamedResult NamedTypes::Call(std::string_view type, const std::any& instance, std::string_view method, const std::vector<std::any>& args) {
  auto* t = Find(type);
  return t ? t->Call(instance, method, args) : Unknown(type);
}

}  // namespace platform
