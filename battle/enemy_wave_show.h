// The HUD row of enemy icons with the wave text above the battle; it follows the enemy queue.
// Each icon has the children "ColorCircle", "RoundCircle" and "EndWave" (with its "Image").
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/char_info.h"
#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"

class EnemyWaveShow : public platform::Component {
  PLATFORM_COMPONENT(EnemyWaveShow)

 public:
  std::vector<platform::Handle<platform::Object>> iconList;
  std::vector<platform::Color> atbColors;                   // tints for Red, Blu, Yel
  std::vector<std::shared_ptr<platform::Sprite>> enemyIcons;  // 0 passed, grade + 1 coming
  platform::Handle<platform::Text> waveText;
  platform::Handle<platform::Object> iconListLine;
  std::vector<CharInfo> enemyInfos;  // the stage's records in wave order
  std::int32_t enemyIdx = -1;        // the current enemy, -1 before the first

  void VisitFields(platform::FieldVisitor& v) override;

  void InitEnemyIcons(std::vector<CharInfo> records);
  // The next enemy entered: the text, the ring and the window of icons move on.
  void SetNextEnemy();
  void SetIconListLine();
  // The win: the last icon marked.
  void SetEndWave();
  void HideIcons(bool hide);
};
