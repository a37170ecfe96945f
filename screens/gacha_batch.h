// What the two reveal boards share: a batch of draws (drawn number -> count, in the order each
// number first came up) and the card a batch number gets on a board.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"

namespace platform {
class Image;
class Object;
}

using GachaBatch = OrderedMap<std::int32_t, std::int32_t>;

// n calls of `draw`, each adding 1 to the drawn number's count. A draw that fails (below 0: the
// table's weights total too little) is left out, so no card is built or saved for it.
GachaBatch DrawGachaBatch(std::int32_t n, const std::function<std::int32_t()>& draw);

// A card copy from the pool under the board's "Viewport"/"Contents", at scale 1, its
// "TextCount" reading "x" and the count. None when the board or the template is missing.
platform::Object* TakeGachaCard(platform::Object* board, const std::shared_ptr<platform::Template>& prefab,
                                std::int32_t count);

// The card's "ImageCard"/"ImageItem" picture; without one the icon stays empty.
platform::Image* SetGachaCardIcon(platform::Object* card, std::shared_ptr<platform::Sprite> icon);

// Scrolls the board's scroll view to its top (its contents hang from the viewport's top edge).
void ScrollGachaBoardToTop(platform::Object* board);
