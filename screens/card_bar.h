// The card progress bar of a hero or skill card: "Slider/FillMask/FillArea/Fill" under the card.
// The right edge of "Fill" moves in from the right of "FillArea" by the share of cards still
// missing, so the bar is empty at 0 cards and full once the next level is affordable.
#pragma once

#include <cstdint>

namespace platform {
class Object;
class RectTransform;
}  // namespace platform

// The share of the bar filled: cards / needed clamped into 0..1; full when nothing is needed.
float CardBarShare(std::int32_t cards, std::int32_t needed);

// Right offset of "Fill" = width of "FillArea" x (share - 1); its top offset 0.
void DrawCardBar(platform::RectTransform& fillArea, platform::RectTransform& fill, std::int32_t cards,
                 std::int32_t needed);

// The same on the bar under `card` (a list button or a popup's card); a card without the bar's
// parts is left alone.
void DrawCardBar(platform::Object* card, std::int32_t cards, std::int32_t needed);
