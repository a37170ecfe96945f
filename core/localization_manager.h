// The translation service: reads the translation table once, chooses the language (the saved
// choice, else the device's) and answers text lookups by key, falling back to English and then
// to the caller's text. The first one is kept across scenes; a later copy removes itself. It
// runs after the start-up controller, so that a saved choice is found.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/game_controller.h"
#include "core/language.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

class LocalizationManager : public platform::Component {
  PLATFORM_COMPONENT(LocalizationManager)

 public:
  static constexpr int kExecutionOrder = GameController::kExecutionOrder + 100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static constexpr std::string_view TablePath = "Datas/LocalizationData";

  static platform::Handle<LocalizationManager> Instance;  // the kept service, none before it is created
  // Whether the service exists (the tables fall back to their own texts without it).
  static bool IsAvailable() { return static_cast<bool>(Instance); }

  Language CurrentLanguage = Language::en;
  platform::Event<> OnLanguageChanged;  // raised after every change of language

  // Loads the table and chooses the first language, once.
  void Init();
  bool IsInitialized() const { return isInitialized; }
  // Makes `lang` current, stores it in the save and writes the save at once when there is one,
  // then raises OnLanguageChanged.
  void SetLanguage(Language lang);
  // The current language's text for `key`, else English's, else `fallbackText` (with a warning).
  std::string GetText(std::string_view key, std::string_view fallbackText);
  // True, with the text, when `language` has a non-empty text for `key`.
  bool TryGetLocalizedText(Language language, std::string_view key, std::string& localizedText) const;

 protected:
  void OnCreate() override;

 private:
  using TextMap = std::map<std::string, std::string, std::less<>>;

  void LoadData();
  void SetInitialLanguage();

  std::map<Language, TextMap> localizedData;  // language -> key -> text; never changed after loading
  bool isInitialized = false;
};
