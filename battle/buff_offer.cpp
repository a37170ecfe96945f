// The buff offer's draw: what may be offered, by weight, and three draws from it.
#include <algorithm>
#include <cstdint>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "core/buff_data.h"
#include "core/buff_numbers.h"
#include "core/saturating.h"
#include "platform/core/random.h"

namespace {

void RemoveAll(BuffManager::BuffWeights& weights, const std::vector<std::int32_t>& numbers) {
  std::erase_if(weights, [&](const auto& w) { return std::find(numbers.begin(), numbers.end(), w.first) != numbers.end(); });
}

}  // namespace

BuffManager::BuffWeights BuffManager::GetSelectableBuffs() const {
  BuffWeights weights;
  for (std::int32_t number : buffSets) {
    const std::int32_t level = GetBuffLevel(number);
    // At its maximum level (or past it, as the used revive is) a buff is not offered, and no
    // weight is read beyond its list.
    if (level >= BuffData::GetMaxLv(number)) continue;
    weights.emplace_back(number, BuffData::GetChanceNum(number, std::max(level, 0)));
  }
  if (collectedBuffs) {
    for (const auto& [number, level] : *collectedBuffs)
      if (level >= 1) RemoveAll(weights, BuffData::GetDuplicateNum(number));
  }
  // A table without the main colour's buff excludes nothing for it.
  const std::int32_t mainColourBuff = BuffNum::RedWeight + StageController::GetMainColorIdx();
  const auto& all = BuffData::GetAllNum();
  if (std::find(all.begin(), all.end(), mainColourBuff) != all.end()) RemoveAll(weights, BuffData::GetDuplicateNum(mainColourBuff));
  return weights;
}

std::vector<std::int32_t> BuffManager::GetThreeBuffs(BuffWeights weights) {
  std::vector<std::int32_t> drawn;
  for (int draw = 0; draw < kOfferSize; ++draw) {
    // A negative weight in a damaged table counts as 0, so it can never swallow the roll.
    std::int64_t total = 0;
    for (const auto& w : weights) total += std::max(w.second, 0);
    if (total <= 0) break;
    std::int32_t r = platform::Random::Range(0, Saturating::Narrow(total));
    auto picked = weights.end();
    for (auto it = weights.begin(); it != weights.end(); ++it) {
      r -= std::max(it->second, 0);
      if (r < 0) {
        picked = it;
        break;
      }
    }
    if (picked == weights.end()) break;
    const std::int32_t number = picked->first;
    drawn.push_back(number);
    weights.erase(picked);
    RemoveAll(weights, BuffData::GetDuplicateNum(number));
  }
  return drawn;
}
