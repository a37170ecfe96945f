/*
 * Shows the enemy queue as a sliding window of icons, working on its own copy of the records.
 * InitEnemyIcons stores them and steps to the first; each later SetNextEnemy moves enemyIdx on by
 * one and redraws the text, the line and the icons from it. Missing objects or images are skipped,
 * so an incomplete row still works.
 */
#include "battle/enemy_wave_show.h"

#include <algorithm>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using platform::Image;
using platform::Object;

PLATFORM_REGISTER_COMPONENT(EnemyWaveShow)

namespace {
Image* ImageAt(Object* icon, std::string_view path) {
  Object* o = icon ? icon->Find(path) : nullptr;
  return o ? o->GetComponent<Image>() : nullptr;
}

// Turns off just the one Image component, which leaves child images drawn; that is why "EndWave"
// and "EndWave/Image" are switched separately.
void Switch(Object* icon, std::string_view path, bool on) {
  if (Image* img = ImageAt(icon, path)) img->SetEnabled(on);
}

void SetText(platform::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

void EnemyWaveShow::VisitFields(platform::FieldVisitor& v) {
  v.Field("iconList", iconList);
  v.Field("atbColors", atbColors);
  v.Field("enemyIcons", enemyIcons);
  v.Field("waveText", waveText);
  v.Field("iconListLine", iconListLine);
}

void EnemyWaveShow::InitEnemyIcons(std::vector<CharInfo> records) {
  enemyInfos = std::move(records);
  // SetNextEnemy adds one before drawing, so -1 makes it land on the first record.
  enemyIdx = -1;
  HideIcons(false);
  if (enemyInfos.empty()) {
    SetText(waveText.get(), "WAVE 0/0");
    return;
  }
  SetText(waveText.get(), "WAVE 1/" + std::to_string(enemyInfos.back().wave));
  SetNextEnemy();
}

void EnemyWaveShow::HideIcons(bool hide) {
  for (auto& icon : iconList)
    if (Object* o = icon.get()) o->SetActive(!hide);
  if (Object* line = iconListLine.get()) line->SetActive(!hide);
}

void EnemyWaveShow::SetNextEnemy() {
  if (enemyInfos.empty()) return;
  auto n = static_cast<std::int32_t>(enemyInfos.size());
  std::int32_t i = enemyIdx + 1;
  // Past the last record the row stays as drawn, so extra calls at the end of a stage do no harm.
  if (i < 0 || i > n - 1) {
    enemyIdx = std::clamp(enemyIdx, -1, n - 1);
    return;
  }
  enemyIdx = i;
  SetText(waveText.get(), "WAVE" + std::to_string(enemyInfos[i].wave) + "/" + std::to_string(enemyInfos[n - 1].wave));
  SetIconListLine();
  auto c = static_cast<std::int32_t>(iconList.size());
  // The current enemy sits at the left until the window reaches the end. With 8 records and 5
  // icons, index 2 starts at 2, but index 6 starts at 3 and the ring moves inside the row instead.
  std::int32_t start = std::clamp(std::min(i, n - c), 0, n - 1);
  for (std::int32_t j = 0; j < c; ++j) {
    Object* icon = iconList[j].get();
    std::int32_t r = start + j;
    if (r >= n) {
      Switch(icon, "EndWave", false);
      Switch(icon, "EndWave/Image", false);
      Switch(icon, "RoundCircle", false);
      continue;
    }
    const CharInfo& info = enemyInfos[r];
    bool endWave = r != n - 1 && r >= i && enemyInfos[r + 1].wave > info.wave;
    Switch(icon, "EndWave", endWave);
    Switch(icon, "EndWave/Image", endWave);
    Switch(icon, "RoundCircle", r == i);
    if (Image* circle = ImageAt(icon, "ColorCircle")) {
      // An empty list has to be skipped, as the clamp below would get an upper bound of -1. With 4
      // sprites, grade 3 asks for index 4 and gets 3.
      if (!enemyIcons.empty()) {
        std::int32_t k = std::clamp(r >= i ? info.grade + 1 : 0, 0, static_cast<std::int32_t>(enemyIcons.size()) - 1);
        circle->SetSprite(enemyIcons[k]);
      }
      auto colour = static_cast<std::size_t>(info.atrColor);
      if (colour < atbColors.size()) circle->SetColor(atbColors[colour]);
    }
  }
}

void EnemyWaveShow::SetIconListLine() {
  Object* line = iconListLine.get();
  auto* rect = line ? line->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  auto n = static_cast<std::int32_t>(enemyInfos.size());
  auto c = static_cast<std::int32_t>(iconList.size());
  float x = -15, sx = 1.15f;
  // With 8 records and 5 icons, index 0 takes the first case, 1 and 2 the middle one, and 3 onward
  // keeps the defaults, since the window no longer slides.
  if (enemyIdx == 0) {
    x = 15;
  } else if (enemyIdx > 0 && enemyIdx < n - c) {
    x = -3;
    sx = 1.25f;
  }
  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  line->transform().SetLocalScale({sx, 1, 1});
}

void EnemyWaveShow::SetEndWave() {
  if (iconList.empty()) return;
  Object* last = iconList.back().get();
  // Sprite 1 is the one for grade 0, so the last icon loses its boss picture whatever its grade
  // was.
  if (Image* circle = ImageAt(last, "ColorCircle"); circle && enemyIcons.size() > 1) circle->SetSprite(enemyIcons[1]);
  Switch(last, "RoundCircle", false);
}
