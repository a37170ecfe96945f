// The options panel: a scene singleton that shows and hides itself and holds the language
// choice. The gear of the resource bar calls Show; the dimmed background around the card
// (closeBackgroundButton) calls Hide. A second panel removes itself.
#pragma once

#include "platform/core/component_types.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
}
class LanguageSettingsUI;

class OptionsPanelController : public platform::Component {
  PLATFORM_COMPONENT(OptionsPanelController)

 public:
  static platform::Handle<OptionsPanelController> Instance;  // the first panel created

  // --- designer data
  platform::Handle<LanguageSettingsUI> languageSettings;    // found among the children when unset
  platform::Handle<platform::Button> closeBackgroundButton;  // the background that closes the panel

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // Shows the panel and rebuilds its language rows.
  void Show();
  void Hide();

  static void ResetStatics();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool hideWired_ = false;
};
