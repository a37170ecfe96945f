/*
 * Tallies draws into a batch and dresses pooled cards for the boards that reveal it. A board draws
 * its batch first, then takes one card per entry, sets the card's picture and scrolls back to the
 * top. Nothing is kept here between calls, and a missing object gives null or no action.
 */
#include "screens/gacha_batch.h"

#include "fx/object_pool_controller.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

GachaBatch DrawGachaBatch(std::int32_t n, const std::function<std::int32_t()>& draw) {
  GachaBatch batch;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t num = draw();
    // With n = 4 and draws 7, 3, -1, 7 the batch is 7 -> 2, 3 -> 1; the failed draw is not
    // repeated.
    if (num < 0) continue;
    ++batch[num];
  }
  return batch;
}

platform::Object* TakeGachaCard(platform::Object* board, const std::shared_ptr<platform::Template>& prefab,
                                std::int32_t count) {
  platform::Object* contents = board ? board->Find("Viewport/Contents") : nullptr;
  if (!contents || !prefab) return nullptr;
  platform::Object* card = ObjectPoolController::GetInstance(prefab, contents);
  if (!card) return nullptr;
  card->transform().SetLocalScale({1, 1, 1});
  if (auto* text = card->Find<platform::Text>("TextCount")) text->SetText("x" + std::to_string(count));
  return card;
}

platform::Image* SetGachaCardIcon(platform::Object* card, std::shared_ptr<platform::Sprite> icon) {
  auto* item = card ? card->Find<platform::Image>("ImageCard/ImageItem") : nullptr;
  if (!item) return nullptr;
  // Must come before the move below, which leaves `icon` null.
  item->SetEnabled(icon != nullptr);
  item->SetSprite(std::move(icon));
  return item;
}

void ScrollGachaBoardToTop(platform::Object* board) {
  auto* scroll = board ? board->GetComponent<platform::ScrollView>() : nullptr;
  platform::RectTransform* contents = scroll ? scroll->content.get() : nullptr;
  // The contents hang from the viewport's top edge: back at 0 they show their top, also when
  // they are laid out later or are shorter than the viewport.
  if (contents) contents->SetAnchoredPosition({contents->anchoredPosition().x, 0});
}

