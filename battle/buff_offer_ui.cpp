// The buff panels: the three offer buttons with their level icons, the take-all button, the
// collected-buff slots and the active-buff popup.
#include <algorithm>
#include <string>

#include "battle/buff_manager.h"
#include "core/buff_data.h"
#include "core/buff_numbers.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using platform::Image;
using platform::Object;
using platform::Text;

namespace {

// Marks the level icons up to the held level in yellow; the icons above it stay white.
constexpr platform::Color kHeldLevelTint{1, 235 / 255.f, 4 / 255.f, 1};
// SetSelectedBuff looks for this text inside object names, so the spelling has to stay the same as
// in the scene or no slot is found.
constexpr const char* kSlotName = "Imgae_Buff";

void SetText(Object* parent, const char* child, const std::string& text) {
  if (auto* t = parent->Find<Text>(child)) t->SetText(text);
}

bool IsImmediate(std::int32_t n) {
  for (std::int32_t i : BuffData::immediateNum)
    if (i == n) return true;
  return false;
}

}  // namespace

// Takes a zero-based index while the button names count from 1, so i = 0 fills "ButtonBuff01". The
// draw can yield fewer than three buffs; a button without one stays in place but is blanked and
// cannot be pressed.
void BuffManager::SetCandidateBuff(int i) {
  if (!selectBuffUI) return;
  Object* button = selectBuffUI->Find("ButtonBuff0" + std::to_string(i + 1));
  if (!button) return;
  const bool filled = i < static_cast<int>(candidateBuffs.size());
  const std::int32_t n = filled ? candidateBuffs[static_cast<std::size_t>(i)] : 0;
  if (auto* b = button->GetComponent<platform::Button>()) b->SetInteractable(filled);
  if (auto* icon = button->Find<Image>("ImageBuff")) {
    icon->SetSprite(filled ? IconOf(n) : nullptr);
    icon->SetEnabled(filled);
  }
  SetText(button, "TextName", filled ? BuffData::GetName(n) : std::string());
  SetText(button, "TextBuff", filled ? BuffData::GetDesc(n) : std::string());

  // How many level icons show, and where: centred on the middle one's place.
  int shown = 0;
  // Capped at 3 because there are three icons and three offset rows. Immediate buffs and
  // WaveAttack show no level icons.
  if (filled && !IsImmediate(n) && n != BuffNum::WaveAttack) shown = std::min(BuffData::GetMaxLv(n), 3);
  // The row is the number of icons shown, less one, and the column is the icon. With two shown,
  // they sit 30 left and 30 right of midlePos.x.
  const float offsets[3][3] = {{0, 0, 0}, {-30, 30, 0}, {-60, 0, 60}};
  const std::int32_t held = filled ? GetBuffLevel(n) : 0;
  for (int k = 1; k <= 3; ++k) {
    Object* lv = button->Find("LvIcon0" + std::to_string(k));
    if (!lv) continue;
    lv->SetActive(k <= shown);
    // Also guards the table: with shown at 0 every icon is skipped here, so row -1 is not read.
    if (k > shown) continue;
    if (auto* rt = lv->GetComponent<platform::RectTransform>())
      rt->SetAnchoredPosition({midlePos.x + offsets[shown - 1][k - 1], midlePos.y});
    // At held level 2 of 3, icons 1 and 2 are tinted and icon 3 is white.
    if (auto* img = lv->GetComponent<Image>()) img->SetColor(held >= k ? kHeldLevelTint : platform::Color::White());
  }
}

// Switches only the drawn parts; the button's object stays active.
void BuffManager::SetAllBuffButtonVisible(bool visible) {
  platform::Button* button = buttonGetAllBuff.get();
  if (!button) return;
  Object* o = button->object();
  if (auto* img = o->GetComponent<Image>()) img->SetEnabled(visible);
  if (auto* text = o->Find<Text>("Text")) text->SetEnabled(visible);
  if (auto* img = o->Find<Image>("Image")) img->SetEnabled(visible);
}

void BuffManager::TriggerOffer(const std::string& trigger) {
  if (selectBuffShow) selectBuffShow->SetTrigger(trigger);
}

void BuffManager::SetSelectedBuff() {
  // The slots are searched for once and the handles kept; the search repeats only while the list
  // is empty.
  if (_collectedBuffSlotImages.empty() && collectedBuffUI) {
    for (Image* img : collectedBuffUI->GetComponentsInChildren<Image>(true))
      if (img->object()->name().find(kSlotName) != std::string::npos) _collectedBuffSlotImages.emplace_back(img);
  }
  // Copied to a vector so that slot k can be paired with the k-th buff taken. Buffs beyond the
  // last slot are not shown.
  std::vector<std::pair<std::int32_t, std::int32_t>> held;
  if (collectedBuffs)
    for (const auto& entry : *collectedBuffs) held.push_back(entry);
  for (std::size_t k = 0; k < _collectedBuffSlotImages.size(); ++k) {
    Image* slot = _collectedBuffSlotImages[k].get();
    if (!slot) continue;
    const bool used = k < held.size();
    // An unused slot keeps its old sprite but is disabled and its count emptied.
    if (used) slot->SetSprite(IconOf(held[k].first));
    slot->SetEnabled(used);
    SetText(slot->object(), "TextBuffCount", used ? "x" + std::to_string(held[k].second) : std::string());
  }
}

void BuffManager::ShowCollectedBuffs(bool show) {
  if (bf && bf->collectedBuffUI) bf->collectedBuffUI->SetActive(show);
}

void BuffManager::ShowActiveBuffUI(std::int32_t n) {
  if (!bf || !bf->buffIconShow) return;
  // The icon is set before the trigger, so the popup does not start with the previous buff's
  // picture.
  if (auto* icon = bf->buffIconShow->object()->Find<Image>("ImageIcon")) icon->SetSprite(bf->IconOf(n));
  bf->buffIconShow->SetTrigger("show");
}

void BuffManager::PopBuffIcon(std::int32_t n) {
  if (!bf || !bf->buffIconShow) return;
  if (auto* icon = bf->buffIconShow->object()->Find<Image>("ImagePopIcon")) icon->SetSprite(bf->IconOf(n));
  bf->buffIconShow->SetTrigger("pop");
}
