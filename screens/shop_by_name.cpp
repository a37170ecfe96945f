// The shop's two contracts by name: the store purchase service (its failure event and "Buy") and
// the flying currency icons ("PlayGold", "PlayKey"). Every lookup that finds nothing counts as
// no service; nothing here is linked to either at build time.
#include <any>
#include <typeindex>

#include "battle/stage_controller.h"
#include "platform/assets/named_types.h"
#include "platform/core/object.h"
#include "screens/shop_ui_manager.h"

using platform::Component;
using platform::NamedType;
using platform::NamedTypes;

namespace {

using FailedHandler = platform::Delegate<std::string, std::string>;

// The purchase service's current instance, or nullptr.
Component* CurrentIap(const NamedType*& type) {
  type = NamedTypes::Find(ShopUIManager::kIapType);
  if (!type) return nullptr;
  const platform::NamedResult instance = type->GetStatic("Instance");
  return instance.ok() ? type->InstanceOf(instance.value) : nullptr;
}

}  // namespace

void ShopUIManager::OnIapPurchaseFailed() {
  iapFailureReported_ = true;
  StageController::ShowFailedPurchase();
}

bool ShopUIManager::TryHookIapFailureEvents() {
  const NamedType* type = nullptr;
  Component* current = CurrentIap(type);
  if (_iapFailedHandler) {
    if (current && _iapInstanceForHandler.get() == current) return true;
    // The service it was added to is gone or was replaced: move the handler to the current one.
    TryUnhookIapFailureEvents();
  }
  if (!current) return false;
  FailedHandler handler = FailedHandler::Guarded(this, [this](std::string, std::string) { OnIapPurchaseFailed(); });
  const platform::Handle<Component> instance(current);
  if (!type->AddHandler(std::any(instance), "PurchaseFailed", std::any(handler)).ok()) {
    _iapFailedHandler = {};
    _iapInstanceForHandler.Reset();
    return false;
  }
  _iapFailedHandler = std::move(handler);
  _iapInstanceForHandler = instance;
  return true;
}

void ShopUIManager::TryUnhookIapFailureEvents() {
  if (_iapFailedHandler && _iapInstanceForHandler)
    if (const NamedType* type = NamedTypes::Find(kIapType))
      type->RemoveHandler(std::any(_iapInstanceForHandler), "PurchaseFailed", std::any(_iapFailedHandler));
  _iapFailedHandler = {};
  _iapInstanceForHandler.Reset();
}

bool ShopUIManager::TryInvokeIapBuy(const std::string& productId) {
  if (productId.empty()) return false;
  const NamedType* type = nullptr;
  Component* current = CurrentIap(type);
  if (!current || !type->HasMethod("Buy", {std::type_index(typeid(std::string))})) return false;
  return type->Call(std::any(platform::Handle<Component>(current)), "Buy", {std::any(productId)}).ok();
}

void ShopUIManager::InvokeResourceFlyStatic(const std::string& methodName, platform::RectTransform* source, std::int32_t count) {
  const NamedType* type = NamedTypes::Find(kFlyType);
  if (!type) return;
  const std::vector<std::type_index> params = {typeid(platform::RectTransform*), typeid(std::int32_t)};
  if (!type->HasMethod(methodName, params)) return;
  type->Call(std::any(), methodName, {std::any(source), std::any(count)});
}
