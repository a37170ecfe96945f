// The translation service: reading the table, choosing and storing the language, and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/buff_data.h"
#include "core/csv_reader.h"
#include "core/localization_languages.h"
#include "core/localization_manager.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/system/system_info.h"
#include "table_fixture.h"
#include "tests/support/headless_world.h"
#include "tests/support/test_seam.h"

namespace fs = std::filesystem;

namespace {

// The key column and the ten languages in the order of the Language values. A data row needs ten
// commas after its key, even where the cells are empty, so that the columns stay equally long.
constexpr const char* kHeader = "key,ko,en,fr,es,zh-CN,zh-TW,ja,vi,id,pt-BR\n";

// Gives each test its own assets folder, so the table is just what the test writes. The device
// language is fixed to English, which keeps the first choice independent of the machine.
class Localization : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    assets_ = testsupport::MakeTempDir("lb_l10n_assets");
    fs::create_directories(assets_ / "Datas");
    platform::Resources::SetRoot(assets_);
    SetDeviceLanguage("English");
  }
  void TearDown() override {
    // The world is taken down first, and the folder it reads from is removed after that.
    HeadlessWorld::TearDown();
    fs::remove_all(assets_);
  }

  void WriteTable(const std::string& text) {
    // Binary mode keeps the bytes as given, with no line-end conversion on platforms that do one.
    std::ofstream(assets_ / "Datas" / "LocalizationData.csv", std::ios::binary) << text;
    // A table loaded earlier would otherwise be served from the cache.
    platform::Resources::UnloadAll();
  }
  static void SetDeviceLanguage(const std::string& name) {
    platform::SystemInfoValues v;
    v.systemLanguage = name;
    platform::SystemInfo::Override(v);
  }
  // A save root that writes to the test's data folder, as after start-up.
  void MakeSaveRoot() {
    SaveDataObject::SetDataPathFileName(dataDir().string(), "Save.dat");
    SaveDataObject::data = std::make_unique<SaveDataObject>();
  }
  // The service as the scene creates it.
  LocalizationManager* Start() {
    return platform::Object::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  }

  fs::path assets_;
};

TEST_F(Localization, TableCellsAreReadByTheDesignersRules) {
  // The row for key 2 holds a backslash and an n as two characters, not a line break; the reader
  // turns them into one. Key d appears twice to show which row counts.
  WriteTable(std::string(kHeader) +
             "1,\"\"하나\"\",one,un,uno,一,一,いち,một,satu,um\n"
             "2,,\"two, \\nlines\",,,,,,,,\n"
             " 3 ,,spaced key,,,,,,,,\n"
             ",,no key,,,,,,,,\n"
             "d,,first,,,,,,,,\n"
             "d,,second,,,,,,,,\n");
  auto* l = Start();
  std::string text;
  ASSERT_TRUE(l->TryGetLocalizedText(Language::ko, "1", text));
  EXPECT_EQ(text, "하나") << "every quote at both ends goes";
  ASSERT_TRUE(l->TryGetLocalizedText(Language::en, "2", text));
  EXPECT_EQ(text, "two, \nlines") << "a quoted comma stays, backslash-n breaks the line";
  EXPECT_TRUE(l->TryGetLocalizedText(Language::en, " 3 ", text)) << "keys are kept as read";
  EXPECT_FALSE(l->TryGetLocalizedText(Language::en, "3", text));
  EXPECT_FALSE(l->TryGetLocalizedText(Language::en, "", text)) << "a row without a key is skipped";
  ASSERT_TRUE(l->TryGetLocalizedText(Language::en, "d", text));
  EXPECT_EQ(text, "second") << "a later row with the same key wins";
  // TryGetLocalizedText looks in the given language alone. English has a text for this key, yet
  // the French lookup fails; falling back is left to GetText.
  EXPECT_FALSE(l->TryGetLocalizedText(Language::fr, "2", text)) << "an empty cell is missing";
}

TEST_F(Localization, LookupsFallBackToEnglishThenToTheCallersText) {
  WriteTable(std::string(kHeader) + "both,둘,both,,,,,,,,\nenglish,,english only,,,,,,,,\n");
  auto* l = Start();
  // Lookup order is the current language, then English, then the caller's text. Reaching English
  // is silent; a warning comes only when both tables lack the key, and it names the current
  // language.
  l->SetLanguage(Language::ko);
  // Removes the lines logged at creation, so the checks below see the lookups alone.
  log->Clear();
  EXPECT_EQ(l->GetText("both", "x"), "둘");
  EXPECT_EQ(l->GetText("english", "x"), "english only");
  EXPECT_FALSE(log->Contains("not found"));
  EXPECT_EQ(l->GetText("neither", "fallback"), "fallback");
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[LocalizationManager] Key 'neither' not found for language 'ko'."));
  l->SetLanguage(Language::en);
  EXPECT_EQ(l->GetText("neither", "fallback"), "fallback");
  EXPECT_TRUE(log->Contains("[LocalizationManager] Key 'neither' not found for language 'en'."));
}

TEST_F(Localization, AMissingColumnIsWarnedAboutAndFallsBackToEnglish) {
  // Eight of the ten languages have no column. Each gets its own warning, but the table still
  // loads and selecting one of them works, with English texts.
  WriteTable("key,ko,en\nk,케이,kay\n");
  auto* l = Start();
  for (const char* column : {"fr", "es", "zh-CN", "zh-TW", "ja", "vi", "id", "pt-BR"})
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              std::string("[LocalizationManager] Column '") + column + "' not found in LocalizationData.csv."))
        << column;
  l->SetLanguage(Language::ja);
  EXPECT_EQ(l->GetText("k", "x"), "kay");
}

TEST_F(Localization, ABrokenTableIsReportedOnceAndEveryLookupFallsBack) {
  struct Case {
    const char* name;
    const char* table;  // nullptr: no resource at all
    const char* fault;  // the table error line
  };
  // The row "2,둘" has no English cell, which leaves that column with 2 cells for 3 keys, and later
  // texts would slide onto the wrong keys. The whole table is refused, so even key 1, whose row is
  // complete, gives the caller's text. A missing key column fails without a table error line of
  // its own.
  const Case cases[] = {
      {"missing resource", nullptr, "Cannot load Datas/LocalizationData: the table resource is missing"},
      {"no key column", "id,en\n1,one\n", nullptr},
      {"header only", "key,en", nullptr},
      {"a row lacks a cell", "key,ko,en\n1,하나,one\n2,둘\n3,셋,three\n",
       "Cannot load Datas/LocalizationData: column \"en\", row 3: the column has 2 cells for 3 rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the service of the previous case; otherwise the new one would be a later copy and
    // remove itself.
    engine().Reset();
    log->Clear();
    if (c.table) {
      WriteTable(c.table);
    } else {
      fs::remove(assets_ / "Datas" / "LocalizationData.csv");
    }
    platform::Resources::UnloadAll();
    auto* l = Start();
    // A failed load still counts as initialized. That is what keeps later lookups from reading the
    // table again and repeating the error.
    EXPECT_TRUE(l->IsInitialized());
    EXPECT_EQ(log->Count("[LocalizationManager] Failed to load LocalizationData.csv or missing 'key' column."), 1);
    if (c.fault) {
      EXPECT_TRUE(log->Contains(platform::LogLevel::Error, c.fault));
    }
    EXPECT_EQ(l->GetText("1", "fallback"), "fallback");
    EXPECT_EQ(l->GetText("2", "other"), "other");
    EXPECT_EQ(log->Count("Failed to load"), 1) << "the table is not read again";
  }
}

TEST_F(Localization, TheFirstLanguageIsTheSavedChoiceElseTheDevicesAndIsStored) {
  WriteTable(std::string(kHeader) + "k,ko,en,fr,es,zhcn,zhtw,ja,vi,id,pt\n");
  struct Case {
    const char* device;
    bool saved;                 // a save root exists at creation
    std::optional<Language> stored;  // its stored choice
    Language want;
  };
  // A stored choice wins over the device: French stays on a Korean device. An unsupported language
  // gives English, and so does plain "Chinese", which does not say which of the two scripts is
  // meant. The last case has no save, so the device's language is used but not stored.
  const Case cases[] = {
      {"Japanese", true, std::nullopt, Language::ja},
      {"German", true, std::nullopt, Language::en},
      {"Chinese", true, std::nullopt, Language::en},
      {"Korean", true, Language::fr, Language::fr},
      {"Vietnamese", false, std::nullopt, Language::vi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    engine().Reset();
    // Clears the previous case's save object, and its file goes next, so a file found at the end
    // was written by this case.
    SaveDataObject::ResetStatics();
    fs::remove(dataDir() / "Save.dat");
    SetDeviceLanguage(c.device);
    if (c.saved) MakeSaveRoot();
    if (c.stored) {
      // Both fields are needed: the flag tells a stored choice from the default value of the
      // language field.
      SaveDataObject::data->currentLanguage = *c.stored;
      SaveDataObject::data->isLanguageSet = true;
    }
    auto* l = Start();
    EXPECT_EQ(l->CurrentLanguage, c.want);
    EXPECT_TRUE(log->Contains("[LocalizationManager] Language changed to: " + LocalizationLanguages::Name(c.want)));
    if (c.saved) {
      EXPECT_EQ(SaveDataObject::data->currentLanguage, c.want);
      EXPECT_TRUE(SaveDataObject::data->isLanguageSet);
      // Creation writes once, also when the choice came from the save itself.
      EXPECT_EQ(TestSeam::SaveCount(), 1);
      EXPECT_TRUE(fs::exists(dataDir() / "Save.dat"));
    } else {
      EXPECT_FALSE(fs::exists(dataDir() / "Save.dat")) << "nothing to store before the save is loaded";
    }
  }
}

TEST_F(Localization, AChangeIsRaisedOnceWrittenAtOnceAndSurvivesARestart) {
  WriteTable(std::string(kHeader) + "k,ko,en,fr,es,zhcn,zhtw,ja,vi,id,pt\n");
  MakeSaveRoot();
  auto* l = Start();
  int raised = 0;
  // Kept in a variable because the same delegate is needed again to unsubscribe.
  auto onChange = platform::Delegate<>([&raised] { ++raised; });
  l->OnLanguageChanged.Add(onChange);
  // Creating the service has already written once, so the checks count from here.
  const auto writes = TestSeam::SaveCount();
  l->SetLanguage(Language::zh_TW);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(TestSeam::SaveCount(), writes + 1);
  EXPECT_TRUE(log->Contains("[LocalizationManager] Language changed to: zh_TW"));
  // Setting the current language again is not skipped: it raises the event and writes the file
  // like a real change.
  l->SetLanguage(Language::zh_TW);
  EXPECT_EQ(raised, 2) << "also when the language was already current";
  EXPECT_EQ(TestSeam::SaveCount(), writes + 2);
  l->OnLanguageChanged.Remove(onChange);

  // The next run reads the choice back from the file.
  engine().Reset();
  SaveDataObject::ResetStatics();
  SetDeviceLanguage("Korean");
  SaveDataObject::SetDataPathFileName(dataDir().string(), "Save.dat");
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(SaveDataObject::data->currentLanguage, Language::zh_TW);
  EXPECT_TRUE(SaveDataObject::data->isLanguageSet);
  EXPECT_EQ(Start()->GetText("k", "x"), "zhtw");
}

TEST_F(Localization, AStoredLanguageOutsideTheTenIsKeptAndFallsBack) {
  WriteTable(std::string(kHeader) + "k,ko,en,fr,es,zhcn,zhtw,ja,vi,id,pt\n");
  MakeSaveRoot();
  // 42 has no row in the language table. It is kept in the service and in the save instead of
  // being replaced, its name is the bare number, and lookups find no column for it and go on to
  // English.
  SaveDataObject::data->currentLanguage = static_cast<Language>(42);
  SaveDataObject::data->isLanguageSet = true;
  auto* l = Start();
  EXPECT_EQ(static_cast<int>(l->CurrentLanguage), 42);
  EXPECT_EQ(static_cast<int>(SaveDataObject::data->currentLanguage), 42);
  EXPECT_TRUE(log->Contains("[LocalizationManager] Language changed to: 42"));
  EXPECT_EQ(l->GetText("k", "x"), "en");
  EXPECT_EQ(l->GetText("other", "x"), "x");
  EXPECT_TRUE(log->Contains("[LocalizationManager] Key 'other' not found for language '42'."));
}

TEST_F(Localization, ALaterCopyRemovesItself) {
  WriteTable(std::string(kHeader));
  auto* first = Start();
  Start();
  // The copy is gone only after a step of the world, so the objects are counted after it.
  Step();
  EXPECT_EQ(LocalizationManager::Instance.get(), first);
  EXPECT_EQ(platform::Object::FindAllOfType<LocalizationManager>().size(), 1u);
}

// The table number written as text is the translation key. The cell in the Desc column is handed
// over as the caller's fallback, so a number without a translation still has a description.
TEST_F(Localization, BuffAndQuestTextsComeFromTheServiceWithTheTableCellAsFallback) {
  std::ofstream(assets_ / "Datas" / "BuffData.csv")
      << "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n13001,10,A,Cell one.,1,1,\n13002,10,B,Cell two.,1,1,\n";
  std::ofstream(assets_ / "Datas" / "QuestListData.csv") << "Number,Point,Count,Desc\n14001,20,30,Quest cell\n";
  WriteTable(std::string(kHeader) + "13001,하나,One,,,,,,,,\n");
  ASSERT_TRUE(BuffData::InitStaticData().ok());
  ASSERT_TRUE(QuestListData::InitStaticData().ok());
  // Asked before Start(): with no service running, the cell is returned directly.
  EXPECT_EQ(BuffData::GetDesc(13001), "Cell one.") << "without the service";
  Start()->SetLanguage(Language::ko);
  EXPECT_EQ(BuffData::GetDesc(13001), "하나");
  EXPECT_EQ(BuffData::GetDesc(13002), "Cell two.");
  EXPECT_EQ(QuestListData::GetDesc(14001), "Quest cell");
}

TEST_F(Localization, TheShippedTableHoldsEveryBuffAndQuestInEveryLanguage) {
  // Leaves the fixture's temporary folder for the shipped assets.
  platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  const auto read = CSVReader::ReadCSV(LocalizationManager::TablePath);
  ASSERT_TRUE(read.ok());
  const auto& columns = read.value();
  const auto& keys = columns.at("key");
  for (const auto& row : LocalizationLanguages::Supported) {
    ASSERT_TRUE(columns.contains(row.CsvColumn)) << row.CsvColumn;
    // Equal lengths matter because a text belongs to the key at the same position in its column.
    EXPECT_EQ(columns.find(row.CsvColumn)->second.size(), keys.size()) << row.CsvColumn;
  }
  ASSERT_TRUE(BuffData::InitStaticData().ok());
  ASSERT_TRUE(QuestListData::InitStaticData().ok());
  std::vector<std::string> want;
  for (auto n : BuffData::GetAllNum()) want.push_back(std::to_string(n));
  for (auto n : QuestListData::GetAllNums()) want.push_back(std::to_string(n));
  std::sort(want.begin(), want.end());
  auto have = keys;
  std::sort(have.begin(), have.end());
  // Comparing sorted lists finds more than missing keys: a duplicate or a key that belongs to no
  // buff or quest fails as well.
  EXPECT_EQ(have, want);

  auto* l = Start();
  // No warning at creation means that all language columns were found.
  EXPECT_FALSE(log->Contains(platform::LogLevel::Warning, "[LocalizationManager]"));
  for (const auto& key : want)
    for (const auto& row : LocalizationLanguages::Supported) {
      std::string text;
      // The strict lookup is used on purpose: GetText would hide an empty cell behind the English
      // text.
      ASSERT_TRUE(l->TryGetLocalizedText(row.Language, key, text)) << key << " " << row.CsvColumn;
      // A quote left in a text would mean that a cell was split or trimmed wrongly.
      EXPECT_EQ(text.find('"'), std::string::npos) << key << " " << row.CsvColumn;
    }
}

TEST(LocalizationLanguages, TheDevicesLocaleSelectsTheLanguage) {
  struct Case {
    std::map<std::string, std::string> env;
    Language want;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE overrides the locale with its
  // first non-empty entry, so ":es" gives Spanish, but it is ignored when the locale is "C". For
  // Chinese the region or script decides: Hong Kong and Hant give zh_TW, while "zh" alone gives
  // English.
  const Case cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, Language::ja},
      {{{"LANG", "zh"}}, Language::en},
      {{{"LANG", "zh_CN.UTF-8"}}, Language::zh_CN},
      {{{"LANG", "zh_HK"}}, Language::zh_TW},
      {{{"LANG", "zh_Hant_TW"}}, Language::zh_TW},
      {{{"LANG", "zh_Hant"}}, Language::zh_TW},
      {{{"LANG", "zh_Hans"}}, Language::zh_CN},
      {{{"LANG", "pt_PT"}}, Language::pt_BR},
      {{{"LANG", "de_DE"}, {"LANGUAGE", "fr:en"}}, Language::fr},
      {{{"LANG", "de_DE"}, {"LANGUAGE", ":es"}}, Language::es},
      {{{"LANG", "ko_KR"}, {"LC_MESSAGES", "vi_VN"}}, Language::vi},
      {{{"LC_ALL", "id_ID"}, {"LANG", "ko_KR"}}, Language::id},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "fr"}, {"LANG", "ko_KR"}}, Language::en},
      {{}, Language::en},
  };
  for (const auto& c : cases) {
    // Reads variables from the case's map and returns null for an unset one, as getenv does, so
    // the real environment plays no part.
    const auto locale = platform::SystemInfo::LocaleFromEnvironment([&](const char* var) -> const char* {
      const auto it = c.env.find(var);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(LocalizationLanguages::FromSystemLanguage(platform::SystemInfo::LanguageNameFromLocale(locale)), c.want)
        << locale;
  }
}

TEST(LocalizationLanguages, TheTenRowsInDropdownOrder) {
  const auto& rows = LocalizationLanguages::Supported;
  // Each row's position equals its Language value, so an index into the rows can be converted to a
  // language and back. Reordering the rows or the enum alone breaks that.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(rows[i].Language), i);
  EXPECT_EQ(rows[4].CsvColumn, "zh-CN");
  EXPECT_EQ(rows[9].DisplayName, "Português (BR)");
  EXPECT_EQ(LocalizationLanguages::Name(Language::pt_BR), "pt_BR");
}

}  // namespace
