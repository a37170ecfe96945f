#include "battle/buff_manager.h"

#include "core/buff_data.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(BuffManager)

platform::Handle<BuffManager> BuffManager::bf;

void BuffManager::OnCreate() {
  if (bf) {
    platform::Object::Destroy(object());
    return;
  }
  bf.Reset(this);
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

void BuffManager::ResetBuffs() { SetBuffClear(); }

void BuffManager::ShowActiveBuffUI(std::int32_t) {}

void BuffManager::ResetStatics() { bf.Reset(); }
