// The options panel in the battle scene, opened with the resource bar's gear and driven with the
// pointer: the language dropdown lists the ten languages by their own names with the current one
// selected, a pick changes the language once and stores it, and the rows are rebuilt, never
// doubled.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/binary_stream.h"
#include "core/localization_languages.h"
#include "core/localization_manager.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "screens/language_settings_ui.h"
#include "screens/options_panel_controller.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/log_capture.h"

namespace {

using platform::Object;

// These paths are looked up from the scene root, so they must match the scene's object names
// exactly.
constexpr const char* kGear = "Canvas/Menu/TopMenu/ButtonOptions";
constexpr const char* kPanel = "Canvas/Menu/Overlays/OptionsPanel";
constexpr const char* kDropdown = "Canvas/Menu/Overlays/OptionsPanel/Card/Language/Dropdown";
// Counted in the log to see how often the language was set, which the final language alone would
// not show.
constexpr const char* kChanged = "[LocalizationManager] Language changed to:";

// Runs each test on stage 3 with its own log capture. The helpers look the dropdown and service up
// anew at each call, so no pointer to a rebuilt row is kept.
class OptionsPanel : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    // Added before the load so that the scene's start-up messages are captured too. Tests that
    // count lines call Clear first.
    platform::Log::AddSink(log);
    Load(3);
    // Service() dereferences the instance unchecked, so a scene without one has to stop the test
    // here.
    ASSERT_TRUE(LocalizationManager::Instance);
  }
  void TearDown() override {
    platform::Log::RemoveSink(log);
    StageScene::TearDown();
  }

  static LocalizationManager& Service() { return *LocalizationManager::Instance; }
  static platform::Dropdown* Dropdown() { return Object::FindInScenes<platform::Dropdown>(kDropdown); }
  // A missing object also reads as not shown. Open() asserts the opposite, so a wrong path still
  // fails there.
  static bool PanelShown() {
    Object* o = Object::FindInScenes(kPanel);
    return o && o->activeInHierarchy();
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& r : Dropdown()->rows()) out.push_back(r.text);
    return out;
  }
  static std::vector<std::string> TableNames() {
    std::vector<std::string> out;
    for (const auto& o : LocalizationLanguages::Supported) out.emplace_back(o.DisplayName);
    return out;
  }
  // Table index and dropdown row are the same number, as the Rows() and TableNames() comparisons
  // require. Pick() uses the result as an index unchecked, so it must be given a language from the
  // table.
  static int RowOf(Language l) {
    for (std::size_t i = 0; i < LocalizationLanguages::Supported.size(); ++i)
      if (LocalizationLanguages::Supported[i].Language == l) return static_cast<int>(i);
    return -1;
  }
  static std::string Caption() { return Dropdown()->captionText->text(); }
  static std::filesystem::path SaveFile() {
    return std::filesystem::path(SaveDataObject::dataPath) / SaveDataObject::saveFileName;
  }
  // A failed ASSERT in a helper returns only from the helper. The calling test carries on, so
  // later failures may stem from this one.
  void Open() {
    ASSERT_TRUE(testsupport::PressButton(kGear));
    Step();
    ASSERT_TRUE(PanelShown());
  }
  // Opens the list under the dropdown and presses the row of `l`.
  void Pick(Language l) {
    ASSERT_TRUE(testsupport::PressButton(kDropdown));
    ASSERT_TRUE(Dropdown()->IsExpanded());
    const int row = RowOf(l);
    // The item's name holds both its index and its label, as in "Item 0: " plus the first
    // language's name. The press therefore fails if the row stands elsewhere or is labelled
    // differently.
    const std::string path = std::string("Canvas/Dropdown List/Item ") + std::to_string(row) + ": " +
                             std::string(LocalizationLanguages::Supported[static_cast<std::size_t>(row)].DisplayName);
    ASSERT_TRUE(testsupport::PressButton(path)) << path;
    Step();
  }

  std::shared_ptr<testsupport::CaptureSink> log = std::make_shared<testsupport::CaptureSink>();
};

TEST_F(OptionsPanel, OpeningWithJapaneseCurrentSelectsItsRowAndChangesNothing) {
  Service().SetLanguage(Language::ja);
  // Setting Japanese logs a change and may store it. Removing the file and clearing the log
  // afterwards leaves only what the opening itself causes.
  std::filesystem::remove(SaveFile());
  log->Clear();
  EXPECT_FALSE(PanelShown()) << "the panel starts hidden";
  Open();
  EXPECT_EQ(Rows(), TableNames());
  EXPECT_EQ(Dropdown()->value(), RowOf(Language::ja));
  EXPECT_EQ(Caption(), "日本語");
  // Gives a delayed change or a queued write time to show up before the checks that nothing
  // happened.
  StepSeconds(1);
  EXPECT_EQ(Service().CurrentLanguage, Language::ja);
  EXPECT_EQ(log->Count(kChanged), 0) << "building the rows sets no language";
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nor writes the save";
}

TEST_F(OptionsPanel, PickingFrenchSetsItOnceStoresItAndSelectsItsRow) {
  Service().SetLanguage(Language::ja);
  Open();
  // Drops the line logged for Japanese, so the count of 1 below belongs to the pick alone.
  log->Clear();
  Pick(Language::fr);
  EXPECT_EQ(log->Count(kChanged), 1);
  EXPECT_EQ(Service().CurrentLanguage, Language::fr);
  EXPECT_EQ(Rows(), TableNames()) << "the rebuild after the change keeps ten rows";
  EXPECT_EQ(Dropdown()->value(), RowOf(Language::fr));
  EXPECT_EQ(Caption(), "Français");
  // Read back from disk, because the save object in memory would look right even if nothing had
  // been written.
  auto file = BinaryStream::Load<SaveDataObject>(SaveDataObject::dataPath, SaveDataObject::saveFileName);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->currentLanguage, Language::fr);
  EXPECT_TRUE(file->isLanguageSet);

  // The row already selected: the dropdown raises nothing, nothing is set again.
  Pick(Language::fr);
  // The log was not cleared after the first pick, so 1 is still that pick's line. A repeated set
  // would make it 2.
  EXPECT_EQ(log->Count(kChanged), 1);
}

TEST_F(OptionsPanel, TheBackgroundClosesItAndEachOpeningRebuildsTenRows) {
  // The second pass matters: rows appended without clearing the old ones would give twenty against
  // the table's ten.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening + 1));
    Open();
    EXPECT_EQ(Rows(), TableNames());
    EXPECT_EQ(Dropdown()->value(), RowOf(Service().CurrentLanguage));
    // The dimmed background below the card.
    ASSERT_TRUE(testsupport::PressButton(std::string(kPanel) + "/Background"));
    Step();
    EXPECT_FALSE(PanelShown());
  }
  // The card's close button does the same.
  Open();
  ASSERT_TRUE(testsupport::PressButton(std::string(kPanel) + "/Card/CloseButton"));
  EXPECT_FALSE(PanelShown());
}

TEST_F(OptionsPanel, TheRowsFollowALanguageChangeMadeElsewhereWhileShown) {
  Open();
  // No step follows, so the dropdown has to update within the SetLanguage call itself.
  Service().SetLanguage(Language::es);
  EXPECT_EQ(Dropdown()->value(), RowOf(Language::es));
  EXPECT_EQ(Rows(), TableNames());
  // Hidden, it follows nothing; the next opening reads the service again.
  ASSERT_TRUE(testsupport::PressButton(std::string(kPanel) + "/Card/CloseButton"));
  EXPECT_FALSE(Object::FindInScenes<LanguageSettingsUI>(std::string(kPanel) + "/Card/Language")->subscribedToLocalization);
  Service().SetLanguage(Language::vi);
  Open();
  EXPECT_EQ(Dropdown()->value(), RowOf(Language::vi));
}

TEST_F(OptionsPanel, ASecondPanelRemovesItself) {
  Open();
  // Kept to compare at the end: the second controller must neither take over the instance nor
  // clear it on its way out.
  OptionsPanelController* first = OptionsPanelController::Instance.get();
  ASSERT_TRUE(first);
  Object* copy = Object::Create("OptionsPanel2", Object::FindInScenes("Canvas/Menu/Overlays"));
  copy->AddComponent<OptionsPanelController>();
  Step();
  EXPECT_FALSE(Object::FindInScenes("Canvas/Menu/Overlays/OptionsPanel2"));
  EXPECT_EQ(OptionsPanelController::Instance.get(), first);
}

TEST_F(OptionsPanel, WithoutADropdownOnlyTheErrorIsLogged) {
  // The error is expected right after AddComponent with no step, so the component has to look for
  // its dropdown as it is added.
  Object* o = Object::Create("LanguageWithoutDropdown", Object::FindInScenes("Canvas"));
  auto* ui = o->AddComponent<LanguageSettingsUI>();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[LanguageSettingsUI] TextDropdown component not found!"));
  EXPECT_FALSE(ui->listenerRegistered);
  EXPECT_TRUE(ui->dropdownLanguages.empty());
  // Cleared so that the count of 1 shows RefreshFromSave reporting the missing dropdown itself,
  // once.
  log->Clear();
  ui->RefreshFromSave();
  EXPECT_EQ(log->Count(platform::LogLevel::Error, "[LanguageSettingsUI] TextDropdown component not found!"), 1);
}

TEST_F(OptionsPanel, WithoutTheTranslationServiceEnglishIsSelectedAndPicksChangeNothing) {
  // With Japanese set beforehand, the English row below can only come from the fallback and not
  // from the language last chosen.
  Service().SetLanguage(Language::ja);
  // Destroyed immediately, since the next line expects the instance gone without a frame in
  // between.
  Object::DestroyImmediate(LocalizationManager::Instance->object());
  ASSERT_FALSE(LocalizationManager::Instance);
  Open();
  EXPECT_EQ(Rows(), TableNames());
  EXPECT_EQ(Dropdown()->value(), RowOf(Language::en));
  const Language saved = SaveDataObject::data->currentLanguage;
  Pick(Language::fr);
  EXPECT_EQ(SaveDataObject::data->currentLanguage, saved);
}

}  // namespace
