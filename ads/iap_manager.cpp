/*
 * Keeps one purchase component alive and answers each purchase request with a failure: the pack
 * methods pass their product id to Buy, and Buy raises PurchaseFailed before it returns. Creation
 * claims the shared Instance handle and destruction gives it up, while the declared method table
 * and the registered type name let callers reach the members by text alone.
 */
#include "ads/iap_manager.h"

#include "ads/iap_product_ids.h"
#include "platform/assets/named_types.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(IapManager)

platform::Handle<IapManager> IapManager::Instance;
PLATFORM_RESET_HOOK(IapManager::ResetStatics);

namespace {
// The shop finds the service by this name, with no build-time link to it.
[[maybe_unused]] const bool g_named = platform::NamedTypes::Register<IapManager>(IapManager::kTypeName);
}  // namespace

void IapManager::VisitFields(platform::FieldVisitor& v) { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

void IapManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.StaticProperty("Instance", &IapManager::Instance)
      .Event("PurchaseFailed", &IapManager::PurchaseFailed)
      .Method("Buy", &IapManager::Buy)
      // Buttons for the three packs.
      .Method("BuyOrb130", &IapManager::BuyOrb130)
      .Method("BuyOrb620", &IapManager::BuyOrb620)
      .Method("BuyOrb5000", &IapManager::BuyOrb5000);
}

void IapManager::OnCreate() {
  if (!platform::ClaimKeptInstance(Instance, this, {.keepAcrossScenes = dontDestroyOnLoad})) return;
}

void IapManager::OnDestroy() {
  platform::ReleaseKeptInstance(Instance, this);
}

// The event is raised synchronously, so a listener must subscribe before the call; one added later
// hears nothing of this request. BuyOrb130 with a listener delivers "orb_130" and
// kNotEnabledReason.
void IapManager::Buy(const std::string& productId) {
  if (!PurchaseFailed.HasSubscribers()) return;
  PurchaseFailed.Raise(productId, kNotEnabledReason);
}

void IapManager::BuyOrb130() { Buy(IapProductIds::Orb130); }
void IapManager::BuyOrb620() { Buy(IapProductIds::Orb620); }
void IapManager::BuyOrb5000() { Buy(IapProductIds::Orb5000); }
