// The tutorial's gates as the board and the link input see them. The tutorial director above
// fills it in (screens/tutorial_gate_answers.cpp) with its static gates; the defaults are a
// scene without a director: every gate open and no stage with a fixed layout.
#pragma once

#include <cstdint>
#include <memory>

#include "core/prop_color.h"
#include "core/upcall.h"
#include "platform/assets/template.h"

class BoardGates : public Upcall<BoardGates> {
 public:
  // Stages 1 to kLessonStages open with a lesson and a fixed circle layout.
  static constexpr std::int32_t kLessonStages = 5;
  static constexpr bool IsLessonStage(std::int32_t stage) { return stage >= 1 && stage <= kLessonStages; }

  // While true a held touch reaches no circle (TutorialManager::isBlockInput).
  virtual bool IsBlockInput() const { return false; }
  // Asked at the release of every link of three or more circles; false refuses the link.
  virtual bool IsTutEnd(PropColor, std::int32_t) { return true; }
  // The finger reached a new circle.
  virtual void SetCircleSelecting() {}
  // A link ended, accepted, refused or too short.
  virtual void SetCircleNotSelecting() {}
  // The fixed layout of a lesson stage (TutorialManager::tutorialCircles), or none.
  virtual std::shared_ptr<platform::Template> TutorialCirclesOf(std::int32_t) const { return nullptr; }
};
