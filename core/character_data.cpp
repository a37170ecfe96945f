/*
 * Builds the hero table in one pass and answers stat, cost and gacha queries from it. Build
 * converts and checks the columns, then stores both weight totals, which the draws reuse. The
 * queries fetch the table through Table() and fall back to a default when it is null. Hero levels
 * are not part of the table: they come from a replaceable reader callback, and the gold cost
 * queries without a level argument depend on it.
 */
#include "core/character_data.h"

#include "core/saturating.h"
#include "core/weighted_draw.h"
#include "platform/core/reset_hooks.h"

namespace {

constexpr const char* kPath = "Datas/CharacterData";
// GetAllNum returns a reference, so the empty result needs an object that outlives the call.
const std::vector<int32_t> kNone;

// The function-local static is built on first use, so the reader can be set or cleared whatever
// the order in which source files initialise their globals.
CharacterData::SavedLevelReader& LevelReader() {
  static CharacterData::SavedLevelReader reader;
  return reader;
}

}  // namespace

std::unique_ptr<CharacterData> CharacterData::charData;
const char* const CharacterData::kNotLoaded =
    "CharacterData is not loaded. Call CharacterData.InitStaticData() before use.";

// An early return destroys the half-converted table, so the caller gets either a complete one or
// the first error.
TableResult<std::unique_ptr<CharacterData>> CharacterData::Build() {
  auto wrapper = DataWrapper::Load(kPath);
  if (!wrapper) return wrapper.error();
  auto table = std::make_unique<CharacterData>(Key{}, std::move(wrapper.value()));
  DataWrapper& d = table->data_;
  // With a repeated number, integer lookups would take the first row and float lookups the last,
  // mixing two heroes' stats.
  if (auto s = d.RequireUniqueNumbers(); !s) return s;
  if (auto s = d.ValuesToInt("PwrBasic"); !s) return s;
  if (auto s = d.ValuesToFloat("PwrUpgrade"); !s) return s;
  if (auto s = d.ValuesToInt("HPBasic"); !s) return s;
  if (auto s = d.ValuesToFloat("HPUpgrade"); !s) return s;
  for (const char* column : {"GetChance", "SpecialChance", "GoldCost", "Grade"})
    if (auto s = d.ValuesToInt(column); !s) return s;
  auto chance = WeightedDraw::Total(d, "GetChance");
  if (!chance) return chance.error();
  auto special = WeightedDraw::Total(d, "SpecialChance");
  if (!special) return special.error();
  table->chanceSum_ = chance.value();
  table->specialChanceSum_ = special.value();
  return table;
}

void CharacterData::SetSavedLevelReader(SavedLevelReader reader) { LevelReader() = std::move(reader); }

int32_t CharacterData::SavedLevel(int32_t charNum) {
  const auto& reader = LevelReader();
  return reader ? reader(charNum) : 0;
}

const std::vector<int32_t>& CharacterData::GetAllNum() {
  return charData ? charData->data_.GetAllNumbers() : kNone;
}

namespace {

int32_t IntCell(const CharacterData* t, const char* column, int32_t num) {
  return t ? t->data().GetIntValueByNumber(column, num) : -1;
}

float FloatCell(const CharacterData* t, const char* column, int32_t num) {
  return t ? t->data().GetFloatValueByNumber(column, num) : 0.0f;
}

}  // namespace

int32_t CharacterData::GetGrade(int32_t charNum) { return IntCell(Table(), "Grade", charNum); }
int32_t CharacterData::GetBasicPwr(int32_t charNum) { return IntCell(Table(), "PwrBasic", charNum); }
int32_t CharacterData::GetBasicHp(int32_t charNum) { return IntCell(Table(), "HPBasic", charNum); }
float CharacterData::GetUpgradePwr(int32_t charNum) { return FloatCell(Table(), "PwrUpgrade", charNum); }
float CharacterData::GetUpgradeHp(int32_t charNum) { return FloatCell(Table(), "HPUpgrade", charNum); }

float CharacterData::GetPower(int32_t lv, int32_t charNum) {
  if (lv <= 0) return 0.0f;
  // Level 1 gives the bare basic value: basic 100 and upgrade 2.5 make 110 at level 5.
  return GetUpgradePwr(charNum) * static_cast<float>(lv - 1) + static_cast<float>(GetBasicPwr(charNum));
}

float CharacterData::GetHp(int32_t lv, int32_t charNum) {
  if (lv <= 0) return 0.0f;
  return GetUpgradeHp(charNum) * static_cast<float>(lv - 1) + static_cast<float>(GetBasicHp(charNum));
}

int32_t CharacterData::GetGoldCost(int32_t charNum, int32_t lv) {
  const int32_t times = lv <= 10 ? 1 : lv <= 30 ? 2 : lv <= 100 ? 4 : 8;
  return Saturating::Mul(IntCell(Table(), "GoldCost", charNum), times);
}

int32_t CharacterData::GetGoldCost(int32_t charNum) { return GetGoldCost(charNum, SavedLevel(charNum)); }

int32_t CharacterData::GetGoldCostSum(int32_t charNum, int32_t upLvCnt) {
  const int32_t level = SavedLevel(charNum);
  int32_t sum = 0;
  // Each step is priced at the level it starts from: from level 9, three level-ups cost 1 + 1 + 2
  // = 4 times "GoldCost".
  for (int32_t i = 0; i < upLvCnt; ++i) sum = Saturating::Add(sum, GetGoldCost(charNum, Saturating::Add(level, i)));
  return sum;
}

// The steps change at 10, 30 and 100 themselves, one level earlier than the gold multiplier, which
// changes at 11, 31 and 101.
int32_t CharacterData::GetNextLvCardCost(int32_t level) {
  if (level <= 0) return 1;
  if (level == 1) return 2;
  if (level < 10) return 3;
  if (level < 30) return 4;
  if (level < 100) return 5;
  return 6;
}

int32_t CharacterData::GetLvUpCnt(int32_t currentLevel, int32_t cardNum, int32_t& totalCost) {
  int32_t cost = GetNextLvCardCost(currentLevel);
  totalCost = 0;
  if (cardNum < cost) return 0;
  int32_t stock = cardNum;
  int32_t count = 0;
  // On entry to each pass stock covers cost, so the subtraction never goes below zero. From level
  // 1 with 10 cards the passes pay 2, 3 and 3; the 2 left cannot pay another 3, giving 3 levels
  // and a totalCost of 8.
  for (int32_t i = 0;; ++i) {
    const int32_t next = GetNextLvCardCost(Saturating::Add(currentLevel, i + 1));
    stock -= cost;
    count = i + 1;
    if (stock < next || count >= 10) break;
    cost = next;
  }
  totalCost = cardNum - stock;
  return count;
}

int32_t CharacterData::GetSingleGacha() {
  const CharacterData* t = Table();
  return t ? WeightedDraw::Draw(t->data_, "GetChance", t->chanceSum_) : -1;
}

int32_t CharacterData::GetSpecialGacha() {
  const CharacterData* t = Table();
  return t ? WeightedDraw::Draw(t->data_, "SpecialChance", t->specialChanceSum_) : -1;
}

int32_t CharacterData::GetChanceRatePerGrade(int32_t grade) {
  const CharacterData* t = Table();
  return t ? WeightedDraw::GradeShare(t->data_, "GetChance", grade) : 0;
}

int32_t CharacterData::GetSpecialChanceRatePerGrade(int32_t grade) {
  const CharacterData* t = Table();
  return t ? WeightedDraw::GradeShare(t->data_, "SpecialChance", grade) : 0;
}

// Assigning nullptr empties the std::function, so saved levels read 0 until a reader is set again.
PLATFORM_RESET_HOOK([] { CharacterData::SetSavedLevelReader(nullptr); });
