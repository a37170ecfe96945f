/*
 * Loads the daily-quest table and answers lookups by quest number. Build hands over a table only
 * after its checks pass, so the getters read the checked columns without testing them again. Each
 * getter asks Table() first and returns a neutral value when that gives null.
 */
#include "core/quest_list_data.h"

#include "core/localization_manager.h"

namespace {

constexpr const char* kPath = "Datas/QuestListData";
// Returned by reference when there is no table, so it has to outlive the call.
const std::vector<int32_t> kNone;

}  // namespace

std::unique_ptr<QuestListData> QuestListData::questData;
const char* const QuestListData::kNotLoaded =
    "QuestListData is not loaded. Call QuestListData.InitStaticData() (e.g. from GameController.LoadBalanceData) before using quest APIs.";

TableResult<std::unique_ptr<QuestListData>> QuestListData::Build() {
  auto wrapper = DataWrapper::Load(kPath);
  if (!wrapper) return wrapper.error();
  auto table = std::make_unique<QuestListData>(Key{}, std::move(wrapper.value()));
  // The wrapper has been moved into the table, so checks and conversions must act on the table's
  // own member. A failed one returns its status and the unfinished table is destroyed.
  DataWrapper& d = table->data_;
  if (auto s = d.RequireUniqueNumbers(); !s) return s;
  if (auto s = d.ValuesToInt("Point"); !s) return s;
  if (auto s = d.ValuesToInt("Count"); !s) return s;
  if (auto s = d.RequireColumn("Desc"); !s) return s;
  return table;
}

const std::vector<int32_t>& QuestListData::GetAllNums() {
  const QuestListData* t = Table();
  return t ? t->data_.GetAllNumbers() : kNone;
}

int32_t QuestListData::GetPoint(int32_t questNumber) {
  const QuestListData* t = Table();
  return t ? t->data_.GetIntValueByNumber("Point", questNumber) : -1;
}

int32_t QuestListData::GetCount(int32_t questNumber) {
  const QuestListData* t = Table();
  return t ? t->data_.GetIntValueByNumber("Count", questNumber) : -1;
}

std::string QuestListData::GetDesc(int32_t questNumber) {
  const QuestListData* t = Table();
  if (!t) return "";
  const std::string& fallback = t->data_.GetStringValueByNumber("Desc", questNumber);
  // Instance is dereferenced below, so availability is tested first.
  if (!LocalizationManager::IsAvailable()) return fallback;
  return LocalizationManager::Instance->GetText(std::to_string(questNumber), fallback);
}
