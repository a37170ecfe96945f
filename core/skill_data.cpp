/*
 * Loads the skill and level-cost tables, checks them, and answers queries from the result. Build
 * does the work that can fail: it turns text columns into maps keyed by skill number and hands
 * both wrappers to one object. Queries fetch that object through Table() and fall back to a
 * neutral value when it is null. GetUpgradeLvCnt alternates GetNextLvCost and LevelsAtSameCost, so
 * those two must agree on where a tier begins. GetNextLvCost and GetPower walk the cost rows in
 * file order and rely on "Level" ascending.
 */
#include "core/skill_data.h"

#include <algorithm>

#include "core/saturating.h"
#include "core/table_lists.h"
#include "core/weighted_draw.h"
#include "platform/core/log.h"

namespace {

constexpr const char* kPath = "Datas/SkillData";
constexpr const char* kCostPath = "Datas/CostData";
// Queries that return a reference need an object that outlives the call when there is no table.
const std::vector<int32_t> kNone;
const std::string kNoText;

}  // namespace

std::unique_ptr<SkillData> SkillData::skillData;
const char* const SkillData::kNotLoaded =
    "SkillData is not loaded. Call SkillData.InitStaticData() before use.";

TableResult<std::unique_ptr<SkillData>> SkillData::Build() {
  auto skills = DataWrapper::Load(kPath);
  if (!skills) return skills.error();
  DataWrapper& d = skills.value();
  for (const char* column : {"BasicPwr", "GetChance", "Grade"})
    if (auto s = d.ValuesToInt(column); !s) return s;
  // These columns stay text: the first two are parsed below, "Icon" is handed out as it is.
  for (const char* column : {"UpPwr", "Property", "Icon"})
    if (auto s = d.RequireColumn(column); !s) return s;

  std::map<int32_t, std::vector<int32_t>> upPwr;
  const auto& numbers = d.GetAllNumbers();
  const auto& pieces = d.GetFullStringData("UpPwr");
  for (size_t i = 0; i < numbers.size(); ++i) {
    const auto row = static_cast<int32_t>(i + 1);
    // The maps are keyed by number, so a repeated number would silently replace the earlier
    // skill's steps. Rows in errors count from 1.
    if (upPwr.count(numbers[i]))
      return TableError{kPath, "Number", row, "the number " + std::to_string(numbers[i]) + " repeats"};
    auto list = TableLists::Ints(kPath, "UpPwr", row, pieces[i]);
    if (!list) return list.error();
    upPwr[numbers[i]] = std::move(list.value());
  }
  // Any other letter does not fail the load. The skill just gets no entry, which GetPropColor logs
  // and GetAllColor skips.
  std::map<int32_t, PropColor> colors;
  const auto& properties = d.GetFullStringData("Property");
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (properties[i] == "R") colors[numbers[i]] = PropColor::Red;
    else if (properties[i] == "B") colors[numbers[i]] = PropColor::Blu;
    else if (properties[i] == "Y") colors[numbers[i]] = PropColor::Yel;
  }
  auto chance = WeightedDraw::Total(d, "GetChance");
  if (!chance) return chance.error();

  auto costs = DataWrapper::Load(kCostPath);
  if (!costs) return costs.error();
  if (auto s = costs.value().RequireUniqueNumbers(); !s) return s;
  if (auto s = costs.value().ValuesToInt("Level"); !s) return s;
  if (auto s = costs.value().ValuesToInt("Cost"); !s) return s;

  // Moving d empties it, so everything derived from its columns has to be computed before this
  // point.
  auto table = std::make_unique<SkillData>(Key{}, std::move(d), std::move(costs.value()));
  table->upPwr = std::move(upPwr);
  table->colors = std::move(colors);
  table->chanceSum_ = chance.value();
  return table;
}

const std::vector<int32_t>& SkillData::GetAllNum() {
  const SkillData* t = Table();
  return t ? t->data_.GetAllNumbers() : kNone;
}

int32_t SkillData::GetBasicPwr(int32_t num) {
  const SkillData* t = Table();
  return t ? t->data_.GetIntValueByNumber("BasicPwr", num) : -1;
}

int32_t SkillData::GetGrade(int32_t num) {
  const SkillData* t = Table();
  return t ? t->data_.GetIntValueByNumber("Grade", num) : -1;
}

const std::string& SkillData::GetIcon(int32_t num) {
  const SkillData* t = Table();
  return t ? t->data_.GetStringValueByNumber("Icon", num) : kNoText;
}

PropColor SkillData::GetPropColor(int32_t num) {
  const SkillData* t = Table();
  if (!t) return PropColor::none;
  const auto it = t->colors.find(num);
  if (it != t->colors.end()) return it->second;
  platform::Log::Error("SkillData: skill {} has no colour", num);
  return PropColor::none;
}

std::vector<PropColor> SkillData::GetAllColor() {
  std::vector<PropColor> out;
  const SkillData* t = Table();
  if (!t) return out;
  // The linear search for duplicates stays cheap because at most three colours can be collected.
  for (int32_t num : t->data_.GetAllNumbers()) {
    const auto it = t->colors.find(num);
    if (it != t->colors.end() && std::find(out.begin(), out.end(), it->second) == out.end())
      out.push_back(it->second);
  }
  return out;
}

// Level 1 is the base power, so lv - 1 steps are spread over the tiers from the first row on. With
// "Level" 0, 10, 20, "UpPwr" 5, 7, 9 and a base of 100, level 13 has 12 steps: 10 at 5 and 2 at 7,
// giving 164.
int32_t SkillData::GetPower(int32_t lv, int32_t skillNum) {
  if (lv <= 0) return 0;
  const SkillData* t = Table();
  if (!t) return 0;
  const auto it = t->upPwr.find(skillNum);
  if (it == t->upPwr.end()) {
    platform::Log::Error("SkillData: no skill {}", skillNum);
    return 0;
  }
  const auto& steps = it->second;
  const auto& levels = t->costData_.GetFullIntData("Level");
  int32_t result = t->data_.GetIntValueByNumber("BasicPwr", skillNum);
  int32_t remaining = lv - 1;
  for (size_t i = 0; i < levels.size() && remaining > 0; ++i) {
    const bool last = i + 1 == levels.size();
    // The last tier has no end, so it takes all the steps that are left.
    const int32_t span = last ? remaining : Saturating::Sub(levels[i + 1], levels[i]);
    int32_t step = 0;
    if (i < steps.size()) {
      step = steps[i];
    } else {
      // A missing step adds no power, but the tier still uses up its levels, so later tiers keep
      // their place.
      platform::Log::Error("SkillData: skill {} has no \"UpPwr\" entry for tier {}", skillNum, i + 1);
    }
    result = Saturating::Add(result, Saturating::Mul(std::min(span, remaining), step));
    remaining = Saturating::Sub(remaining, span);
  }
  return result;
}

int32_t SkillData::GetNextLvCost(int32_t level) {
  const SkillData* t = Table();
  if (!t) return 0;
  const auto& levels = t->costData_.GetFullIntData("Level");
  const auto& costs = t->costData_.GetFullIntData("Cost");
  if (costs.empty()) return 0;
  if (level <= 1) return costs.front();
  int32_t cost = 0;
  // The comparison is strict: a tier's cost starts one level after its "Level". With "Level" 0,
  // 10, 20 and "Cost" 1, 2, 3, level 10 still costs 1 and level 11 costs 2.
  for (size_t i = 0; i < levels.size() && i < costs.size(); ++i)
    if (levels[i] < level) cost = costs[i];
  return cost;
}

int32_t SkillData::GetUpgradeLvCnt(int32_t currentLevel, int32_t cardNum) {
  int32_t lastCard = 0;
  return GetUpgradeLvCnt(currentLevel, cardNum, lastCard);
}

// How many levels from `level` on cost what `level` costs: the cost changes only where a level
// passes a tier's "Level" (and after level 1); the int maximum when it never changes again.
int32_t SkillData::LevelsAtSameCost(int32_t level) {
  const SkillData* t = Table();
  if (!t) return Saturating::kMax;
  const auto& levels = t->costData_.GetFullIntData("Level");
  const auto& costs = t->costData_.GetFullIntData("Cost");
  // Level 1 is priced by the first row whatever its "Level", so the cost may change at level 2
  // already. The 64-bit type leaves room for a "Level" at the int maximum plus 1.
  int64_t change = level <= 1 ? 2 : INT64_MAX;
  for (size_t i = 0; i < levels.size() && i < costs.size(); ++i) {
    const int64_t after = int64_t{levels[i]} + 1;
    // Only changes above the current level count, so the result is at least 1 and the purchase
    // loop always advances. With "Level" 0, 10, 20, level 4 gives 11 - 4 = 7.
    if (after > level) change = std::min(change, after);
  }
  return change == INT64_MAX ? Saturating::kMax : Saturating::Narrow(change - level);
}

int32_t SkillData::GetUpgradeLvCnt(int32_t currentLevel, int32_t cardNum, int32_t& lastCard) {
  // The levels of one cost are bought together, so that a stock of millions of cards is
  // counted in a few steps, level for level as one at a time would count them.
  int32_t count = 0;
  int32_t stock = cardNum;
  // With "Level" 0, 10, 20 and "Cost" 1, 2, 3, 11 cards at level 9 buy 2 levels for 2 cards, then
  // 4 levels for 8, and return 6 with 1 card left.
  for (;;) {
    const int32_t level = Saturating::Add(currentLevel, count);
    const int32_t cost = GetNextLvCost(level);
    // A cost of 0 means no table or no tier. Stopping here also protects the division below.
    if (cost <= 0 || stock < cost) break;
    const int32_t levels = std::min(stock / cost, LevelsAtSameCost(level));
    // The product cannot overflow or exceed the stock, since levels is at most stock / cost.
    stock -= levels * cost;
    count = Saturating::Add(count, levels);
  }
  lastCard = stock;
  return count;
}

int32_t SkillData::GetSingleGacha() {
  const SkillData* t = Table();
  // The total was summed from this same column in Build, so the two must change together.
  return t ? WeightedDraw::Draw(t->data_, "GetChance", t->chanceSum_) : -1;
}
