// A combatant's HP bar. For now it keeps the HP it shows and the HP of one line; the stacked,
// draining lines come with the battle HUD.
#pragma once

#include <cstdint>

#include "platform/core/component_types.h"

class HealthBarController : public platform::Component {
  PLATFORM_COMPONENT(HealthBarController)

 public:
  std::int32_t hpNow = 0;        // the HP the bar shows or drains toward
  std::int32_t hpPerLine = 100;  // HP of one line: 100, or 1000 for large HP

  void InitHpBar(std::int32_t maxHP, std::int32_t lineHP);
  // An instant rebuild from hpNow.
  void InitHpBar();
  void SetHP(std::int32_t hp);
  void GetDamage(std::int32_t dmg);
};
