/*
 * Draws a batch of heroes, saves the counts and plays the reveal as a chain of timed routines. A
 * push method hands its batch to ShowAndAddChar, which starts ChestOpen; that builds the cards
 * through ShowCharGacha, which in turn starts TrigCardShow to reveal them one by one. The routines
 * share gachaCards, which grows with each built card and is emptied by ResetGachaUI.
 */
#include "screens/gacha_char_ui_manager.h"

#include <string>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

using platform::Object;
using platform::WaitSeconds;

PLATFORM_REGISTER_COMPONENT(GachaCharUIManager)

namespace {

void Trigger(Object* o, const char* trigger) {
  if (auto* anim = o ? o->GetComponent<platform::Animator>() : nullptr) anim->SetTrigger(trigger);
}
void SetActive(const platform::Handle<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->SetActive(on);
}
}  // namespace

void GachaCharUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("gachaUIBoard", gachaUIBoard);
  v.Field("charCardPrefab", charCardPrefab);
  v.Field("chestAnim", chestAnim);
  v.Field("resetButton", resetButton);
  v.Field("charUIManager", charUIManager);
  v.Field("playUIManager", playUIManager);
}

void GachaCharUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("CharGachaButtonPush01", &GachaCharUIManager::CharGachaButtonPush01);
  m.Method("CharGachaButtonPush02", &GachaCharUIManager::CharGachaButtonPush02);
  m.Method("PushResetButton", &GachaCharUIManager::PushResetButton);
}

GachaBatch GachaCharUIManager::GetCharGachaData(std::int32_t n) { return DrawGachaBatch(n, CharacterData::GetSingleGacha); }

GachaBatch GachaCharUIManager::GetSpecialCharGachaData(std::int32_t n) {
  return DrawGachaBatch(n, CharacterData::GetSpecialGacha);
}

void GachaCharUIManager::CharGachaButtonPush01(std::int32_t n) {
  ShowAndAddChar(GetCharGachaData(n));
  if (playUIManager) playUIManager->RefreshCharButton();
  SaveDataObject::AddDailyQuestCount(DailyQuestId::Gacha, 1);
}

void GachaCharUIManager::CharGachaButtonPush02(std::int32_t n) {
  ShowAndAddChar(GetSpecialCharGachaData(n));
  if (playUIManager) playUIManager->RefreshCharButton();
}

void GachaCharUIManager::OnEnable() {
  if (init) return;
  SetUp();
  init = true;
}

// Runs once, on the first enable: init keeps later enables from clearing gachaCards or loading the
// icons again.
void GachaCharUIManager::SetUp() {
  if (charUIManager && !charUIManager->IsInit()) charUIManager->InitCharUI();
  gachaCards.clear();
  ObjectPoolController::SetPoolSingle(charCardPrefab);
  for (std::int32_t num : CharacterData::GetAllNum())
    charSprites[num] = platform::Resources::Load<platform::Sprite>("Sprites/UI/HeroIcon/" + std::to_string(num));
}

void GachaCharUIManager::ShowAndAddChar(const GachaBatch& batch) {
  object()->SetActive(true);
  SetActive(gachaUIBoard, false);
  StartRoutine(ChestOpen(batch));
  for (const auto& [num, count] : batch) SaveDataObject::AddCharCollected(num, count);
}

// The batch is taken by value because the routine outlives its caller: a reference to the push
// method's temporary would dangle after the first wait.
platform::Routine GachaCharUIManager::ChestOpen(GachaBatch batch) {
  if (chestAnim) chestAnim->SetTrigger("open");
  co_await WaitSeconds(4.3f);
  if (chestAnim) chestAnim->SetTrigger("reset");
  if (charUIManager) charUIManager->RepaintContents();
  ShowCharGacha(batch);
  co_await WaitSeconds(0.2f);
  SetActive(gachaUIBoard, true);
  // Hidden at 4.5 s, while TrigCardShow, started at 4.3 s, waits at least 2 s in all; its showing
  // of the button, at 6.3 s or later, therefore comes after this.
  SetActive(resetButton, false);
}

void GachaCharUIManager::ShowCharGacha(const GachaBatch& batch) {
  Object* board = gachaUIBoard.get();
  for (const auto& [num, count] : batch) {
    Object* card = TakeGachaCard(board, charCardPrefab, count);
    if (!card) continue;
    Trigger(card, "reset");
    if (auto* face = card->Find<platform::Image>("ImageCard"); face && charUIManager)
      face->SetColor(charUIManager->GetGradeColor(CharacterData::GetGrade(num)));
    // Looked up with find, since operator[] would add an empty entry for a number that has no
    // icon.
    auto icon = charSprites.find(num);
    SetGachaCardIcon(card, icon == charSprites.end() ? nullptr : icon->second);
    gachaCards.emplace_back(card);
    platform::Log::Info("{}] {}", num, count);
  }
  ScrollGachaBoardToTop(board);
  StartRoutine(TrigCardShow());
}

platform::Routine GachaCharUIManager::TrigCardShow() {
  co_await WaitSeconds(1);
  // A batch called meanwhile appends to the list: walk it by index as it grows.
  for (std::size_t i = 0; i < gachaCards.size(); ++i) {
    if (Object* card = gachaCards[i].get()) {
      Trigger(card, "visible");
      card->SetActive(true);
    }
    // This wait follows the last card too: three cards show 1.0, 1.1 and 1.2 s after the routine
    // starts, and the button at 2.3 s.
    co_await WaitSeconds(0.1f);
  }
  co_await WaitSeconds(1);
  SetActive(resetButton, true);
}

void GachaCharUIManager::PushResetButton() { StartRoutine(ResetGachaUI()); }

platform::Routine GachaCharUIManager::ResetGachaUI() {
  for (auto& card : gachaCards) Trigger(card.get(), "reset");
  co_await WaitSeconds(0.1f);
  // The list is read afresh after the wait, so cards added in that 0.1 s go back as well. Clearing
  // comes last because the return needs the handles.
  for (auto& card : gachaCards) ObjectPoolController::ReturnInstance(card.get());
  gachaCards.clear();
  SetActive(gachaUIBoard, false);
  object()->SetActive(false);
}
