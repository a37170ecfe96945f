/*
 * Keeps a dropdown and the translation service in step, in both directions. A pick goes through
 * OnDropdownValueChanged to SetLanguage; the service's change event comes back to
 * RebuildOptionsOnly, which refills the rows and selects without notifying, so the circle ends
 * there. The dropdown listener stays from initialisation to destruction, while the service is
 * followed only between enable and disable.
 */
#include "screens/language_settings_ui.h"

#include <string>

#include "core/localization_languages.h"
#include "core/localization_manager.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/dropdown.h"

PLATFORM_REGISTER_COMPONENT(LanguageSettingsUI)

void LanguageSettingsUI::VisitFields(platform::FieldVisitor& v) { v.Field("languageDropdown", languageDropdown); }

void LanguageSettingsUI::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("RefreshFromSave", &LanguageSettingsUI::RefreshFromSave)
      .Method("OnDropdownValueChanged", &LanguageSettingsUI::OnDropdownValueChanged);
}

void LanguageSettingsUI::OnCreate() { EnsureInitialized(); }

void LanguageSettingsUI::EnsureInitialized() {
  if (!languageDropdown) languageDropdown.Reset(object()->GetComponentInChildren<platform::Dropdown>(true));
  platform::Dropdown* dropdown = languageDropdown.get();
  if (!dropdown) {
    platform::Log::Error("[LanguageSettingsUI] TextDropdown component not found!");
    return;
  }
  // This method runs again on each RefreshFromSave; without the flag the listener would be added
  // again and one pick could set the language twice.
  if (!listenerRegistered) {
    dropdown->valueChanged().Add(valueListener_);
    listenerRegistered = true;
  }
  RebuildOptionsOnly();
}

void LanguageSettingsUI::RefreshFromSave() { EnsureInitialized(); }

void LanguageSettingsUI::RebuildOptionsOnly() {
  platform::Dropdown* dropdown = languageDropdown.get();
  if (!dropdown) return;
  dropdown->ClearRows();
  // Cleared together with the rows, because row i of the dropdown must stay entry i of this list.
  dropdownLanguages.clear();
  LocalizationManager* service = LocalizationManager::Instance.get();
  const Language current = service ? service->CurrentLanguage : Language::en;
  std::vector<std::string> texts;
  std::int32_t selected = 0;
  for (const LocalizationLanguageOption& row : LocalizationLanguages::Supported) {
    // The size before the push is this row's index: for the third row it is 2. A current language
    // missing from the table leaves 0, the first row.
    if (row.Language == current) selected = static_cast<std::int32_t>(dropdownLanguages.size());
    dropdownLanguages.push_back(row.Language);
    texts.emplace_back(row.DisplayName);
  }
  dropdown->AddRows(texts);
  // A notifying change would call SetLanguage from inside a rebuild that a language change may
  // itself have started.
  dropdown->SetValueWithoutNotify(selected);
  dropdown->RefreshShownValue();
}

void LanguageSettingsUI::OnDropdownValueChanged(std::int32_t index) {
  LocalizationManager* service = LocalizationManager::Instance.get();
  if (!service || index < 0 || index >= static_cast<std::int32_t>(dropdownLanguages.size())) return;
  service->SetLanguage(dropdownLanguages[static_cast<std::size_t>(index)]);
}

void LanguageSettingsUI::OnEnable() {
  LocalizationManager* service = LocalizationManager::Instance.get();
  // Without a service the flag stays false, and OnDisable then has nothing to undo.
  if (!service) return;
  service->OnLanguageChanged.Add(languageListener_);
  subscribedToLocalization = true;
}

void LanguageSettingsUI::OnDisable() {
  if (!subscribedToLocalization) return;
  // Looked up afresh, since the service may be gone by now; the flag is cleared in either case.
  if (LocalizationManager* service = LocalizationManager::Instance.get()) service->OnLanguageChanged.Remove(languageListener_);
  subscribedToLocalization = false;
}

void LanguageSettingsUI::OnDestroy() {
  if (!listenerRegistered) return;
  if (platform::Dropdown* dropdown = languageDropdown.get()) dropdown->valueChanged().Remove(valueListener_);
  listenerRegistered = false;
}
