// The tutorial director's answers to the board (board/board_gates.h) and to the stage flow
// (battle/stage_gates.h).
#include "battle/stage_gates.h"
#include "board/board_gates.h"
#include "screens/tutorial_manager.h"

namespace {

// The input lock and the link rule are static members of the director, so they can be asked with
// no director in the scene. The circle layouts belong to an instance, so that answer tests the
// handle first and gives none without it.
struct BoardAnswers final : BoardGates {
  bool IsBlockInput() const override { return TutorialManager::isBlockInput; }
  bool IsTutEnd(PropColor color, std::int32_t cnt) override { return TutorialManager::IsTutEnd(color, cnt); }
  void SetCircleSelecting() override { TutorialManager::SetCircleSelecting(); }
  void SetCircleNotSelecting() override { TutorialManager::SetCircleNotSelecting(); }
  std::shared_ptr<platform::Template> TutorialCirclesOf(std::int32_t stage) const override {
    TutorialManager* tutor = TutorialManager::tutor.get();
    return tutor ? tutor->TutorialCirclesOf(stage) : nullptr;
  }
} boardAnswers;

struct StageAnswers final : StageGates {
  void ActivateTutorial(std::int32_t stage, GameState state) override {
    if (TutorialManager* tutor = TutorialManager::tutor.get()) tutor->ActivateTutorial(stage, state);
  }
  bool TutEnd() const override {
    // With no director the tutorial counts as ended, so nothing holds the start button back.
    TutorialManager* tutor = TutorialManager::tutor.get();
    return !tutor || tutor->tutEnd;
  }
  void SetTutEnd() override {
    if (TutorialManager* tutor = TutorialManager::tutor.get()) tutor->SetTutEnd();
  }
} stageAnswers;

// Both constants exist for their initialisers, which register the answers during static
// initialisation; the two objects are defined above in this file and so are constructed first.
[[maybe_unused]] const bool boardFilled = BoardGates::Fill(boardAnswers);
[[maybe_unused]] const bool stageFilled = StageGates::Fill(stageAnswers);

}  // namespace
