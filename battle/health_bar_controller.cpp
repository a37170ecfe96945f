#include "battle/health_bar_controller.h"

#include "platform/core/log.h"

PLATFORM_REGISTER_COMPONENT(HealthBarController)

void HealthBarController::InitHpBar(std::int32_t maxHP, std::int32_t lineHP) {
  hpNow = maxHP;
  hpPerLine = lineHP;
  InitHpBar();
}

void HealthBarController::InitHpBar() {}

void HealthBarController::SetHP(std::int32_t hp) {
  platform::Log::Info("HealthBarController.SetHP ({})", hp);
  hpNow = hp;
  InitHpBar();
}

void HealthBarController::GetDamage(std::int32_t dmg) { hpNow -= dmg; }
