/*
 * Keeps the play panel in step with the saved stage and key balance, and sells hero draws for
 * keys. Enabling the panel refreshes the key button and the items before the root is shown, so it
 * appears up to date. A press checks and spends the keys here, then leaves the drawing and saving
 * of heroes to the reveal board.
 */
#include "screens/play_ui_manager.h"

#include <algorithm>
#include <string>

#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/gacha_char_ui_manager.h"

PLATFORM_REGISTER_COMPONENT(PlayUIManager)

namespace {
// Item i shows once the stage is above this.
constexpr std::int32_t kItemAfterStage[] = {1, 7, 15};
}  // namespace

void PlayUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("uiPanel", uiPanel);
  v.Field("menuList", menuList);
  v.Field("gachaUI", gachaUI);
  v.Field("gachaBasicUI", gachaBasicUI);
}

void PlayUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("RefreshCharButton", &PlayUIManager::RefreshCharButton)
      .Method("ButtonPushCharacterGacha", &PlayUIManager::ButtonPushCharacterGacha);
}

void PlayUIManager::OnUIEnabled() {
  RefreshCharButton();
  RefreshMenuListByStage();
  if (uiPanel) uiPanel->SetActive(true);
}

void PlayUIManager::OnUIDisabled() {
  if (uiPanel) uiPanel->SetActive(false);
}

void PlayUIManager::RefreshMenuListByStage() {
  const std::int32_t stage = SaveDataObject::GetStageNow();
  // The shorter list sets the bound, so surplus items are left untouched. The test below is
  // strict: at stage 7 item 0 shows (7 > 1) but item 1 does not (7 > 7).
  const std::size_t n = std::min(menuList.size(), std::size(kItemAfterStage));
  for (std::size_t i = 0; i < n; ++i)
    if (platform::Object* item = menuList[i].get()) item->SetActive(stage > kItemAfterStage[i]);
}

void PlayUIManager::RefreshCharButton() {
  platform::Object* button = gachaBasicUI.get();
  if (!button) return;
  const std::int32_t keys = SaveDataObject::GetKey01();
  if (auto* price = button->Find<platform::Text>("Group_Price/Text_Price")) price->SetText(std::to_string(keys) + "/" + std::to_string(GachaKeyCost));
  if (auto* blocker = button->Find<platform::Image>("ImageBlocker")) blocker->SetEnabled(keys < GachaKeyCost);
  if (auto* b = button->GetComponent<platform::Button>()) b->SetInteractable(keys >= GachaKeyCost);
}

void PlayUIManager::ButtonPushCharacterGacha() {
  if (SaveDataObject::GetKey01() < GachaKeyCost) return;
  GachaCharUIManager* board = gachaUI.get();
  if (!board) {
    // A scene without the reveal board: the keys would go for nothing.
    platform::Log::Warning("[PlayUIManager] no hero gacha board is set; the keys are kept");
    return;
  }
  SaveDataObject::AddKey01(-GachaKeyCost);
  board->CharGachaButtonPush01(GachaDraws);
  // The board refreshes this button only through its own playUIManager handle, so this call covers
  // an unset one. From 23 keys the button reads 13/10 and stays usable; from 12 it reads 2/10 and
  // is blocked.
  RefreshCharButton();
}
