#include "screens/card_bar.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

float CardBarShare(std::int32_t cards, std::int32_t needed) {
  // A level that costs nothing (a malformed cost table) is always affordable; dividing by it
  // would give no number at all for 0 cards.
  if (needed <= 0) return 1.f;
  return std::clamp(static_cast<float>(cards) / static_cast<float>(needed), 0.f, 1.f);
}

void DrawCardBar(platform::RectTransform& fillArea, platform::RectTransform& fill, std::int32_t cards,
                 std::int32_t needed) {
  const float width = fillArea.rect().width;
  fill.SetOffsetMax({width * (CardBarShare(cards, needed) - 1.f), 0.f});
}

void DrawCardBar(platform::Object* card, std::int32_t cards, std::int32_t needed) {
  if (!card) return;
  auto* area = card->Find<platform::RectTransform>("Slider/FillMask/FillArea");
  auto* fill = card->Find<platform::RectTransform>("Slider/FillMask/FillArea/Fill");
  if (area && fill) DrawCardBar(*area, *fill, cards, needed);
}
