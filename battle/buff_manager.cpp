#include "battle/buff_manager.h"

#include "core/buff_data.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(BuffManager)

platform::Handle<BuffManager> BuffManager::bf;

void BuffManager::OnCreate() {
  if (!platform::ClaimKeptInstance(bf, this)) return;
}

void BuffManager::Init() {
  if (bf && !bf->collectedBuffs) bf->collectedBuffs = std::make_shared<BuffMap>();
}

std::int32_t BuffManager::GetBuffLevel(std::int32_t n) {
  if (!bf || !bf->collectedBuffs) return 0;
  return bf->collectedBuffs->Get(n, 0);
}

float BuffManager::GetBuffEffectNum(std::int32_t n) {
  std::int32_t level = GetBuffLevel(n);
  return level > 0 ? BuffData::GetEffectNum(n, level) : 0.0f;
}

std::shared_ptr<BuffManager::BuffMap> BuffManager::GetCollectedBuffs() {
  Init();
  if (bf) return bf->collectedBuffs;
  return std::make_shared<BuffMap>();
}

void BuffManager::SetBuffClear() {
  if (bf && bf->collectedBuffs) bf->collectedBuffs->clear();
}

void BuffManager::ResetBuffs() {
  SetBuffClear();
  if (bf) bf->singleWaveBuff.clear();
}

std::int32_t BuffManager::GetSingleWaveBuffEffect(std::int32_t waveNow) {
  constexpr std::int32_t kWaveBuff = 13012;
  if (!bf || GetBuffLevel(kWaveBuff) < 1) return 0;
  const std::int32_t* wave = bf->singleWaveBuff.Find(kWaveBuff);
  if (!wave || *wave != waveNow) return 0;
  return static_cast<std::int32_t>(GetBuffEffectNum(kWaveBuff));
}

void BuffManager::SetBuffUsed(std::int32_t n) {
  if (!bf || !bf->collectedBuffs) return;
  if (std::int32_t* level = bf->collectedBuffs->Find(n)) *level += 1;
}

void BuffManager::GetReady() {}
void BuffManager::BuffSelectStart() {}
void BuffManager::HideSelectionUI() {}
void BuffManager::ShowCollectedBuffs(bool) {}
void BuffManager::PopBuffIcon(std::int32_t) {}

void BuffManager::ShowActiveBuffUI(std::int32_t) {}

void BuffManager::ResetStatics() { bf.Reset(); }

PLATFORM_RESET_HOOK(BuffManager::ResetStatics);
