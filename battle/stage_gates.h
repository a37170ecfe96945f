// The tutorial as the stage flow sees it: whether a lesson or a set-up step applies, and the
// gate on the start button. The tutorial director above fills it in
// (screens/tutorial_gate_answers.cpp); the defaults are a scene without a director: no lesson,
// and the start button always works.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "core/upcall.h"

class StageGates : public Upcall<StageGates> {
 public:
  // At the end of the stage set-up (Before) and right after play starts (PlayerInput).
  virtual void ActivateTutorial(std::int32_t, GameState) {}
  // The start button works only while true (TutorialManager::tutEnd).
  virtual bool TutEnd() const { return true; }
  // Ends a running lesson at once.
  virtual void SetTutEnd() {}
};
