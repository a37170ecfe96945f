/*
 * Builds the buff table and answers the static queries from it. Build checks the columns, then
 * parses three text columns into maps keyed by buff number; it fills a fresh object, so an error
 * in one row discards the whole attempt and not the table in use. Queries go through Table() and
 * fall back to a neutral value when there is no table or entry.
 */
#include "core/buff_data.h"

#include "core/buff_numbers.h"
#include "core/localization_manager.h"
#include "core/table_lists.h"
#include "platform/core/log.h"

namespace {

constexpr const char* kPath = "Datas/BuffData";
// Queries return references to these two, so they must outlive every call.
const std::vector<int32_t> kNone;
const std::string kNoText;

}  // namespace

const std::vector<int32_t> BuffData::immediateNum{BuffNum::Recover, BuffNum::MaxHp};
std::unique_ptr<BuffData> BuffData::bfData;
const char* const BuffData::kNotLoaded =
    "BuffData is not loaded. Call BuffData.InitStaticData() before use.";

TableResult<std::unique_ptr<BuffData>> BuffData::Build() {
  auto wrapper = DataWrapper::Load(kPath);
  if (!wrapper) return wrapper.error();
  auto table = std::make_unique<BuffData>(Key{}, std::move(wrapper.value()));
  DataWrapper& d = table->data_;
  // The maps below are keyed by number; a repeated one would overwrite the earlier row's lists.
  if (auto s = d.RequireUniqueNumbers(); !s) return s;
  if (auto s = d.ValuesToInt("TypeNum"); !s) return s;
  // Name and Desc are not parsed here, but a table without them fails now instead of at the first
  // query.
  for (const char* column : {"Name", "Desc", "EffectNum", "Chance", "DuplicateNum"})
    if (auto s = d.RequireColumn(column); !s) return s;

  // These lists run parallel: index i is the same row in each, and the parsers get it counted from
  // 1.
  const auto& numbers = d.GetAllNumbers();
  const auto& effects = d.GetFullStringData("EffectNum");
  const auto& chances = d.GetFullStringData("Chance");
  const auto& duplicates = d.GetFullStringData("DuplicateNum");
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto list = TableLists::Floats(kPath, "EffectNum", static_cast<int32_t>(i + 1), effects[i]);
    if (!list) return list.error();
    table->effectNum[numbers[i]] = std::move(list.value());
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto list = TableLists::Ints(kPath, "Chance", static_cast<int32_t>(i + 1), chances[i]);
    if (!list) return list.error();
    table->chanceNum[numbers[i]] = std::move(list.value());
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    // The entry is made before the blank test, so a buff without exclusions has an empty list and
    // GetDuplicateNum does not report it as unknown.
    auto& excluded = table->duplicateNum[numbers[i]];
    if (duplicates[i].empty() || duplicates[i] == " ") continue;
    auto list = TableLists::Ints(kPath, "DuplicateNum", static_cast<int32_t>(i + 1), duplicates[i]);
    if (!list) return list.error();
    excluded = std::move(list.value());
  }
  return table;
}

const std::vector<int32_t>& BuffData::GetAllNum() {
  const BuffData* t = Table();
  return t ? t->data_.GetAllNumbers() : kNone;
}

int32_t BuffData::GetTypeNum(int32_t num) {
  const BuffData* t = Table();
  return t ? t->data_.GetIntValueByNumber("TypeNum", num) : -1;
}

const std::string& BuffData::GetName(int32_t num) {
  const BuffData* t = Table();
  return t ? t->data_.GetValueByNumber("Name", num) : kNoText;
}

// Without a table the translation is still tried, with "" as its fallback.
std::string BuffData::GetDesc(int32_t num) {
  const BuffData* t = Table();
  const std::string& fallback = t ? t->data_.GetValueByNumber("Desc", num) : kNoText;
  if (!LocalizationManager::IsAvailable()) return fallback;
  return LocalizationManager::Instance->GetText(std::to_string(num), fallback);
}

namespace {

// Uses find, as the map is const and a wrong number must not add an entry; the pointer is into the
// table.
template <class Map>
const typename Map::mapped_type* ListOf(const Map& map, int32_t num) {
  const auto it = map.find(num);
  if (it != map.end()) return &it->second;
  platform::Log::Error("BuffData: no buff {}", num);
  return nullptr;
}

// A null list gives the zero value silently, because ListOf or Table() has already logged the
// cause.
template <class V>
V EntryOf(const std::vector<V>* list, int32_t num, int32_t index, const char* column) {
  if (!list) return V{};
  if (index < 0 || static_cast<size_t>(index) >= list->size()) {
    platform::Log::Error("BuffData: buff {} has no \"{}\" entry {}", num, column, index);
    return V{};
  }
  return (*list)[index];
}

}  // namespace

int32_t BuffData::GetMaxLv(int32_t num) {
  const BuffData* t = Table();
  const auto* list = t ? ListOf(t->chanceNum, num) : nullptr;
  return list ? static_cast<int32_t>(list->size()) : 0;
}

// The level is the index itself. With three weights, levels 0 to 2 have one; level 3, the maximum
// by GetMaxLv, logs an error and gives 0.
int32_t BuffData::GetChanceNum(int32_t num, int32_t currentLv) {
  const BuffData* t = Table();
  return EntryOf(t ? ListOf(t->chanceNum, num) : nullptr, num, currentLv, "Chance");
}

// Levels count from 1 here, so level 1 reads entry 0, and level 0 becomes index -1, which is
// logged and gives 0.
float BuffData::GetEffectNum(int32_t num, int32_t currentLv) {
  const BuffData* t = Table();
  return EntryOf(t ? ListOf(t->effectNum, num) : nullptr, num, currentLv - 1, "EffectNum");
}

// The reference points into the table, so it must not be kept across a rebuild or reset.
const std::vector<int32_t>& BuffData::GetDuplicateNum(int32_t num) {
  const BuffData* t = Table();
  const auto* list = t ? ListOf(t->duplicateNum, num) : nullptr;
  return list ? *list : kNone;
}
