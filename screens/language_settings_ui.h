// The language choice of the options panel: a dropdown listing the ten languages of the
// translation service in its fixed order, each by its own name, with the current one selected.
// A pick changes the language; every change of language (from here or elsewhere) rebuilds the
// rows while the component is enabled, so the selection follows the service.
#pragma once

#include <cstdint>
#include <vector>

#include "core/language.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace platform {
class Dropdown;
}

class LanguageSettingsUI : public platform::Component {
  PLATFORM_COMPONENT(LanguageSettingsUI)

 public:
  // --- designer data
  platform::Handle<platform::Dropdown> languageDropdown;  // found among the children when unset

  // --- state
  std::vector<Language> dropdownLanguages;  // the language of each row, in row order
  bool listenerRegistered = false;          // the dropdown's change listener is added
  bool subscribedToLocalization = false;    // following the service's language changes

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // Finds the dropdown, adds the change listener once and rebuilds the rows.
  void EnsureInitialized();
  // The rows again from the table, the current language selected without notifying.
  void RebuildOptionsOnly();
  // A picked row: its language becomes current (nothing for a row out of range or no service).
  void OnDropdownValueChanged(std::int32_t index);
  // A hook for callers outside the panel: initialise and rebuild.
  void RefreshFromSave();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Delegate<std::int32_t> valueListener_{this, &LanguageSettingsUI::OnDropdownValueChanged};
  platform::Delegate<> languageListener_{this, &LanguageSettingsUI::RebuildOptionsOnly};
};
