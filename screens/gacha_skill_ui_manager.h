// The skill reveal board, reached only through its own test button: a free batch of 10 skill
// draws by the table weights; a chest opens and after 4.3 s every card shows at once with its
// count, and the cards are saved then; the reset button shows 1 s later.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/method_table.h"
#include "screens/gacha_batch.h"
#include "screens/skill_ui_manager.h"

class GachaSkillUIManager : public platform::Component {
  PLATFORM_COMPONENT(GachaSkillUIManager)

 public:
  static constexpr std::int32_t kTestDraws = 10;

  // --- designer data
  platform::Handle<platform::Object> gachaUIBoard;    // the card board: a scroll view, "Viewport"/"Contents"
  std::shared_ptr<platform::Template> cardPrefab;    // a skill card
  platform::Handle<platform::Animator> collectAnim;   // the chest: triggers "open", "reset"
  platform::Handle<platform::Object> resetButton;    // closes the board (TestResetButtonPush)
  platform::Handle<SkillUIManager> skillUiManager;   // the skill screen: colours and icons, repainted after a reveal

  // --- state
  std::vector<platform::Handle<platform::Object>> gachaList;  // the cards on the board, in board order
  bool init = false;                                          // the set-up ran

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // The test button: 10 skill draws with their reveal; nothing is charged.
  void TestGachaButtonPush();
  // The board's reset button: the board closed, its cards back to the pool.
  void TestResetButtonPush();

  static GachaBatch GetTestData();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine ChestOpen(GachaBatch batch);
  // Builds the cards and saves them.
  void SetSkillGacha(const GachaBatch& batch);
  // Border and icon shadow in the skill's colour, its icon, as the skill screen shows them.
  void PaintCard(platform::Object* card, std::int32_t num);
};
