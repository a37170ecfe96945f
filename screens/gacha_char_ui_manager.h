// The hero reveal board: a batch of n hero draws by the table weights gives the player their
// cards at once, then a chest opens and one card per distinct hero comes into view on a
// scrolling board with its count; the reset button closes the board. Paying for a batch is the
// caller's business (the play panel, the shop, the tutorial).
//
// Timeline of a batch, from the call: the chest opens at once; the cards exist at 4.3 s; the
// board shows at 4.5 s; card i (from 0) turns visible at 5.3 + 0.1 i s; the reset button shows
// 1 s after the last. A batch called while another is on the board adds its cards after the
// earlier ones; one reset gives them all back to the pool.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/method_table.h"
#include "screens/char_ui_manager.h"
#include "screens/gacha_batch.h"
#include "screens/play_ui_manager.h"

class GachaCharUIManager : public platform::Component {
  PLATFORM_COMPONENT(GachaCharUIManager)

 public:
  // --- designer data
  platform::Handle<platform::Object> gachaUIBoard;       // the card board: a scroll view, "Viewport"/"Contents"
  std::shared_ptr<platform::Template> charCardPrefab;   // a hero card; animator triggers "reset", "visible"
  platform::Handle<platform::Animator> chestAnim;        // the chest: triggers "open", "reset"
  platform::Handle<platform::Object> resetButton;       // closes the board (PushResetButton)
  platform::Handle<CharUIManager> charUIManager;         // the character screen: grade colours, repainted after a reveal
  platform::Handle<PlayUIManager> playUIManager;         // the play panel: its key button refreshed after a batch

  // --- state
  std::vector<platform::Handle<platform::Object>> gachaCards;  // the cards on the board, in board order
  bool init = false;                                           // the set-up ran
  std::map<std::int32_t, std::shared_ptr<platform::Sprite>> charSprites;  // hero number -> icon

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // A batch of n draws by "GetChance", with its reveal; counts once towards today's gacha quest.
  void CharGachaButtonPush01(std::int32_t n);
  // A batch of n draws by "SpecialChance", with its reveal; no quest count.
  void CharGachaButtonPush02(std::int32_t n);
  // The board's reset button: every card back to the pool, the board closed.
  void PushResetButton();

  static GachaBatch GetCharGachaData(std::int32_t n);
  static GachaBatch GetSpecialCharGachaData(std::int32_t n);

 protected:
  void OnEnable() override;

 private:
  void SetUp();
  // Opens the board and saves the batch's cards at once, before the chest has opened.
  void ShowAndAddChar(const GachaBatch& batch);
  platform::Routine ChestOpen(GachaBatch batch);
  void ShowCharGacha(const GachaBatch& batch);
  platform::Routine TrigCardShow();
  platform::Routine ResetGachaUI();
};
