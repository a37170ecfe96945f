// The tutorial director: the only gates that may hold the battle back. Outside a lesson every
// gate is open: tutEnd is true, isBlockInput false, and IsTutEnd accepts every link.
//
//   isBlockInput  while true a held touch reaches no circle (a release still ends the link)
//   tutEnd        the start button works only while true
//   IsTutEnd      asked at the release of every link of three or more circles
//   tutorialCircles  the fixed circle layouts of stages 1 to 5, placed by the board
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/game_state.h"
#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class TutorialManager : public platform::Component {
  PLATFORM_COMPONENT(TutorialManager)

 public:
  static platform::Handle<TutorialManager> tutor;  // the scene's one director
  static bool isBlockInput;

  // Item s - 1 is the circle layout of stage s (1 to 5); each holds circle objects.
  std::vector<std::shared_ptr<platform::Template>> tutorialCircles;
  platform::Handle<platform::Animator> tutAnim;  // the lesson overlay: "inGame", "idle", int "num"
  bool tutEnd = true;            // false while a lesson holds the stage
  bool circleSelecting = false;  // the finger is on a link; pauses the hint

  void VisitFields(platform::FieldVisitor& v) override;

  // The finger reached a new circle: the overlay rests.
  static void SetCircleSelecting();
  // A link ended, accepted, refused or too short.
  static void SetCircleNotSelecting();
  // The lesson rule for a released link of cnt circles starting on a circle of `color`; false
  // refuses the link. Writes "IsTutEnd : True" or "IsTutEnd : False".
  static bool IsTutEnd(PropColor color, std::int32_t cnt);
  // Ends a running lesson at once.
  void SetTutEnd();
  // The stage controller's two calls at set-up and at the start of play; no lessons run yet.
  void ActivateTutorial(std::int32_t stage, GameState state);
  // The layout of a stage (1 to 5), or none.
  std::shared_ptr<platform::Template> TutorialCirclesOf(std::int32_t stage) const;

  static void ResetStatics();

 protected:
  void OnCreate() override;
};
