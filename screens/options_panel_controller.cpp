/*
 * Keeps one options panel reachable through Instance and switches its object on and off. OnCreate
 * claims the instance before it looks up the language settings or wires the background button, and
 * OnDestroy releases both. Show activates the object first and then has the language settings
 * initialise themselves. Hide can be reached by name through the method table and through the
 * background button's listener.
 */
#include "screens/options_panel_controller.h"

#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/ui/button.h"
#include "screens/language_settings_ui.h"

PLATFORM_REGISTER_COMPONENT(OptionsPanelController)

platform::Handle<OptionsPanelController> OptionsPanelController::Instance;

void OptionsPanelController::VisitFields(platform::FieldVisitor& v) {
  v.Field("languageSettings", languageSettings);
  v.Field("closeBackgroundButton", closeBackgroundButton);
}

void OptionsPanelController::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("Show", &OptionsPanelController::Show).Method("Hide", &OptionsPanelController::Hide);
}

void OptionsPanelController::OnCreate() {
  if (!platform::ClaimKeptInstance(Instance, this)) return;
  if (!languageSettings) languageSettings.Reset(object()->GetComponentInChildren<LanguageSettingsUI>(true));
  if (platform::Button* close = closeBackgroundButton.get()) {
    close->AddListener({this, &OptionsPanelController::Hide});
    hideWired_ = true;
  }
}

void OptionsPanelController::OnDestroy() {
  platform::ReleaseKeptInstance(Instance, this);
  // A panel turned away by the claim in OnCreate, or one without a background button, added no
  // listener and has none to remove.
  if (!hideWired_) return;
  if (platform::Button* close = closeBackgroundButton.get()) close->RemoveListener({this, &OptionsPanelController::Hide});
}

void OptionsPanelController::Show() {
  object()->SetActive(true);
  if (LanguageSettingsUI* language = languageSettings.get()) language->EnsureInitialized();
}

void OptionsPanelController::Hide() { object()->SetActive(false); }

void OptionsPanelController::ResetStatics() { Instance.Reset(); }

PLATFORM_RESET_HOOK(OptionsPanelController::ResetStatics);
