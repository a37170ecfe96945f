// The store purchase service of the gem packs. Store support is absent in this build: nothing
// is initialised, the service is never ready, and every purchase fails at once through
// PurchaseFailed. The shop reaches it by type and member names only ("IapManager,Assembly-Gamelore":
// "Instance", "PurchaseFailed", "Buy"), so those names are a contract.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

class IapManager : public platform::Component {
  PLATFORM_COMPONENT(IapManager)

 public:
  static constexpr const char* kTypeName = "IapManager,Assembly-Gamelore";
  static constexpr const char* kNotEnabledReason = "KESTRO_PURCHASING not enabled";

  // --- Designer-set fields
  bool dontDestroyOnLoad = true;  ///< the kept instance survives scene loads

  // The kept instance; reads as none once its object is destroyed.
  static platform::Handle<IapManager> Instance;

  // (productId, reason), raised inside Buy.
  platform::Event<std::string, std::string> PurchaseFailed;

  // Fails at once with the reason above when someone listens; does nothing otherwise.
  void Buy(const std::string& productId);
  void BuyOrb130();
  void BuyOrb620();
  void BuyOrb5000();
  // Prepares the store: nothing to prepare in this build.
  void Initialize() {}
  bool IsInitialized() const { return false; }

  // Back to no instance.
  static void ResetStatics() { Instance.Reset(); }

  void VisitFields(platform::FieldVisitor& v) override;
  // "Instance", "PurchaseFailed" and "Buy" by name; the pack buttons.
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;
  void OnStart() override { Initialize(); }
  void OnDestroy() override;
};
