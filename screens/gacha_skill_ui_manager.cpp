/*
 * Plays a batch of skill draws through a chest animation and a card board. TestGachaButtonPush
 * draws the batch and hands it to ChestOpen, which waits, has SetSkillGacha build, paint and save
 * the cards, then shows the board and later the reset button. The save is written after the first
 * wait, not at the push, so the routine has to live that long for the skills to be kept. gachaList
 * holds the cards until OnDisable returns them.
 */
#include "screens/gacha_skill_ui_manager.h"

#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "fx/object_pool_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

using platform::Object;
using platform::WaitSeconds;

PLATFORM_REGISTER_COMPONENT(GachaSkillUIManager)

namespace {
void SetActive(const platform::Handle<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->SetActive(on);
}
}  // namespace

void GachaSkillUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("gachaUIBoard", gachaUIBoard);
  v.Field("cardPrefab", cardPrefab);
  v.Field("collectAnim", collectAnim);
  v.Field("resetButton", resetButton);
  v.Field("skillUiManager", skillUiManager);
}

void GachaSkillUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("TestGachaButtonPush", &GachaSkillUIManager::TestGachaButtonPush);
  m.Method("TestResetButtonPush", &GachaSkillUIManager::TestResetButtonPush);
}

GachaBatch GachaSkillUIManager::GetTestData() { return DrawGachaBatch(kTestDraws, SkillData::GetSingleGacha); }

void GachaSkillUIManager::OnEnable() {
  if (init) return;
  gachaList.clear();
  ObjectPoolController::SetPoolSingle(cardPrefab);
  init = true;
}

// Runs whenever the object is turned off, by the reset button or by other code, so the cards go
// back to the pool either way.
void GachaSkillUIManager::OnDisable() {
  for (auto& card : gachaList) ObjectPoolController::ReturnInstance(card.get());
  gachaList.clear();
}

void GachaSkillUIManager::TestGachaButtonPush() {
  GachaBatch batch = GetTestData();
  // Activated before the routine starts, so that OnEnable can prepare the pool SetSkillGacha takes
  // its cards from.
  object()->SetActive(true);
  SetActive(gachaUIBoard, false);
  StartRoutine(ChestOpen(std::move(batch)));
}

platform::Routine GachaSkillUIManager::ChestOpen(GachaBatch batch) {
  if (collectAnim) collectAnim->SetTrigger("open");
  co_await WaitSeconds(4.3f);
  if (collectAnim) collectAnim->SetTrigger("reset");
  // The cards are built while the board is still hidden, so they come into view together and
  // already painted.
  SetSkillGacha(batch);
  SetActive(gachaUIBoard, true);
  SetActive(resetButton, false);
  co_await WaitSeconds(1);
  SetActive(resetButton, true);
}

void GachaSkillUIManager::SetSkillGacha(const GachaBatch& batch) {
  Object* board = gachaUIBoard.get();
  for (const auto& [num, count] : batch) {
    if (Object* card = TakeGachaCard(board, cardPrefab, count)) {
      PaintCard(card, num);
      gachaList.emplace_back(card);
    }
    platform::Log::Info("{}]{}", num, count);
    ScrollGachaBoardToTop(board);
    // Outside the card test above, so a skill is saved even when no card could be taken for it.
    SaveDataObject::AddSkillCollected(num, count);
  }
  // Once, after the loop, when the save has been given every entry of the batch.
  if (skillUiManager) skillUiManager->RePaintContents();
}

void GachaSkillUIManager::PaintCard(Object* card, std::int32_t num) {
  SkillUIManager* screen = skillUiManager.get();
  std::shared_ptr<platform::Sprite> icon;
  // White and an empty picture are what remains when the skill screen is unset or has no entry for
  // this skill.
  platform::Color color = platform::Color::White();
  if (screen) {
    // Two steps: the skill number gives an icon key, and the key finds the sprite among the
    // screen's own.
    if (auto it = screen->btnSprites.find(SkillData::GetIcon(num)); it != screen->btnSprites.end()) icon = it->second;
    if (auto it = screen->propColor.find(SkillData::GetPropColor(num)); it != screen->propColor.end()) color = it->second;
  }
  if (auto* border = card->Find<platform::Image>("ImageCard/ImageBorder")) border->SetColor(color);
  if (platform::Image* item = SetGachaCardIcon(card, std::move(icon)))
    if (auto* shadow = item->object()->GetComponent<platform::Shadow>()) shadow->effectColor = color;
}

// Touches no card itself: turning the object off runs OnDisable, which returns them and empties
// the list.
void GachaSkillUIManager::TestResetButtonPush() {
  SetActive(gachaUIBoard, false);
  object()->SetActive(false);
}
