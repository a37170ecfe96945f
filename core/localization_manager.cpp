/*
 * Loads the translations into one map per language and answers lookups from them. Init runs once,
 * from OnCreate or from the first GetText, whichever comes first: LoadData fills localizedData,
 * then SetInitialLanguage picks a language and passes it to SetLanguage. SetLanguage is the common
 * path for the first choice and later changes, so both update the save and raise the event.
 * GetText tries the current language, then English, then the caller's text.
 */
#include "core/localization_manager.h"

#include "core/csv_reader.h"
#include "core/localization_languages.h"
#include "core/save_data_object.h"
#include "core/table_error.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/system/system_info.h"

PLATFORM_REGISTER_COMPONENT(LocalizationManager)

platform::Handle<LocalizationManager> LocalizationManager::Instance;

namespace {

constexpr std::string_view kLoadFailed =
    "[LocalizationManager] Failed to load LocalizationData.csv or missing 'key' column.";

// A cell as the designers write it: quotes around it dropped, "\n" (two characters) a line break.
std::string CellText(std::string_view cell) {
  while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
  // Built character by character: the four characters A, backslash, n, B become A, line break, B.
  // A backslash before another character, or at the very end, is kept as it is.
  std::string text;
  text.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      text += '\n';
      // Steps over the n, which belongs to the line break just added.
      ++i;
    } else {
      text += cell[i];
    }
  }
  return text;
}

}  // namespace

void LocalizationManager::OnCreate() {
  if (!platform::ClaimKeptInstance(Instance, this, {.keepAcrossScenes = true})) return;
  Init();
}

void LocalizationManager::Init() {
  if (isInitialized) return;
  LoadData();
  SetInitialLanguage();
  // Also after a failed load: the table is not read again, and every lookup falls back.
  isInitialized = true;
}

void LocalizationManager::LoadData() {
  auto read = CSVReader::ReadCSV(TablePath);
  if (!read) {
    ReportTableError(read.error());
    platform::Log::Error(kLoadFailed);
    return;
  }
  const ColumnMap& columns = read.value();
  const auto keyColumn = columns.find("key");
  if (columns.empty() || keyColumn == columns.end()) {
    platform::Log::Error(kLoadFailed);
    return;
  }
  const auto& keys = keyColumn->second;
  // A row that lacks a cell would shift every later text of its column onto the wrong key.
  for (const auto& row : LocalizationLanguages::Supported) {
    // Every column is checked before the loop below stores anything, so a table refused here
    // leaves localizedData untouched. A column that is missing altogether passes, and only gets a
    // warning later.
    const auto column = columns.find(row.CsvColumn);
    if (column != columns.end() && column->second.size() != keys.size()) {
      ReportTableError(ColumnLengthError(std::string(TablePath), std::string(row.CsvColumn), column->second.size(), keys.size()));
      platform::Log::Error(kLoadFailed);
      return;
    }
  }
  for (const auto& row : LocalizationLanguages::Supported) {
    // The index creates the language's map even when its column is missing; lookups in it then
    // find nothing and go on to English.
    TextMap& texts = localizedData[row.Language];
    texts.clear();
    const auto column = columns.find(row.CsvColumn);
    if (column == columns.end()) {
      platform::Log::Warning("[LocalizationManager] Column '{}' not found in LocalizationData.csv.", row.CsvColumn);
      continue;
    }
    const auto& cells = column->second;
    // Rows with an empty key are skipped, and when a key occurs twice the later row wins.
    for (std::size_t i = 0; i < keys.size() && i < cells.size(); ++i)
      if (!keys[i].empty()) texts.insert_or_assign(keys[i], CellText(cells[i]));
  }
}

void LocalizationManager::SetInitialLanguage() {
  // Either choice goes through SetLanguage, which sets isLanguageSet when there is save data. A
  // language taken from the device is therefore stored too, and found here as the saved choice
  // once that save is loaded again.
  if (SaveDataObject::data && SaveDataObject::data->isLanguageSet)
    SetLanguage(SaveDataObject::data->currentLanguage);
  else
    SetLanguage(LocalizationLanguages::FromSystemLanguage(platform::SystemInfo::Get().systemLanguage));
}

void LocalizationManager::SetLanguage(Language lang) {
  // Set before the event, so listeners that read it already see the new language.
  CurrentLanguage = lang;
  if (SaveDataObject::data) {
    SaveDataObject::data->currentLanguage = lang;
    SaveDataObject::data->isLanguageSet = true;
    SaveDataObject::Save();
  }
  if (OnLanguageChanged.Count() > 0) OnLanguageChanged.Raise();
  platform::Log::Info("[LocalizationManager] Language changed to: {0}", LocalizationLanguages::Name(lang));
}

std::string LocalizationManager::GetText(std::string_view key, std::string_view fallbackText) {
  if (!isInitialized) Init();
  std::string text;
  if (TryGetLocalizedText(CurrentLanguage, key, text)) return text;
  // English is not searched a second time when it is already the current language.
  if (CurrentLanguage != Language::en && TryGetLocalizedText(Language::en, key, text)) return text;
  platform::Log::Warning("[LocalizationManager] Key '{0}' not found for language '{1}'.", key,
                         LocalizationLanguages::Name(CurrentLanguage));
  return std::string(fallbackText);
}

bool LocalizationManager::TryGetLocalizedText(Language language, std::string_view key, std::string& localizedText) const {
  // A language outside the ten (a damaged or foreign save) has no entries.
  const auto texts = localizedData.find(language);
  if (texts == localizedData.end()) return false;
  const auto it = texts->second.find(key);
  // An empty cell counts as missing: with no French text and "Start" in English, GetText returns
  // "Start".
  if (it == texts->second.end() || it->second.empty()) return false;
  localizedText = it->second;
  return true;
}
