// The tutorial director: the only gates that may hold the battle back, and the in-battle lessons
// of stages 1 to 5 (an overlay that locks the board for a few seconds, then a hint repeated
// until the player makes the link the lesson asks for). Outside a lesson every gate is open:
// tutEnd is true, isBlockInput false, and IsTutEnd accepts every link.
//
//   isBlockInput  while true a held touch reaches no circle (a release still ends the link)
//   tutEnd        the start button works only while true
//   IsTutEnd      asked at the release of every link of three or more circles
//   tutorialCircles  the fixed circle layouts of stages 1 to 5, placed by the board
//
// Lessons are never stored: each start of stages 1 to 5, a retry included, runs its lesson again.
// The steps of the set-up screen (stages 6, 8 and 11) are: each is shown until its button is
// pressed, then its done flag goes into the save and it never shows again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

class DailyRewardManager;
class GachaCharUIManager;
class MenuBarController;
class PlayUIManager;

class TutorialManager : public platform::Component {
  PLATFORM_COMPONENT(TutorialManager)

 public:
  static platform::Handle<TutorialManager> tutor;  // the scene's one director
  static bool isBlockInput;

  // --- designer data
  // Item s - 1 is the circle layout of stage s (1 to 5); each holds circle objects.
  std::vector<std::shared_ptr<platform::Template>> tutorialCircles;
  platform::Handle<platform::Object> stageBottom;    // a point at the bottom of the circle board
  platform::Handle<platform::Animator> tutAnim;      // the lesson overlay: "inGame", "idle", int "num"
  platform::Handle<platform::Animator> tutUIAnim;    // the overlay of the steps outside battle
  platform::Handle<platform::RectTransform> tutBotPos;  // the overlay's bottom marker, over stageBottom
  platform::Handle<platform::Camera> cam2D;          // the camera that draws the board
  // What the set-up screen's steps use.
  platform::Handle<PlayUIManager> playUI;
  platform::Handle<GachaCharUIManager> gachaUI;
  platform::Handle<MenuBarController> menuUI;
  platform::Handle<DailyRewardManager> dailyRewardManager;

  // --- state
  bool tutEnd = true;            // false while a lesson holds the stage
  bool circleSelecting = false;  // the finger is on a link; pauses the hint

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m) {
    Component::DeclareMethods(m);
    m.Method("GetTutorialReward", &TutorialManager::GetTutorialReward);
    m.Method("GachaCharacters10", &TutorialManager::GachaCharacters10);
    m.Method("ShowDailyReward", &TutorialManager::ShowDailyReward);
    m.Method("ButtonShopPushed", &TutorialManager::ButtonShopPushed);
    m.Method("SetUIAnimNext", &TutorialManager::SetUIAnimNext);
    m.Method("GachaButtonPushed", &TutorialManager::GachaButtonPushed);
    m.Method("SetEndTutorial", &TutorialManager::SetEndTutorial);
    m.Method("SetUIAnimIdle", &TutorialManager::SetUIAnimIdle);
  }

  // The stage controller's two calls: at the end of its set-up (Before) and right after play
  // starts (PlayerInput). Stages 1 to 5 in PlayerInput start the lesson; the rest does nothing.
  void ActivateTutorial(std::int32_t stage, GameState state);
  // The finger reached a new circle: the overlay rests.
  static void SetCircleSelecting();
  // A link ended, accepted, refused or too short.
  static void SetCircleNotSelecting();
  // The lesson rule for a released link of cnt circles starting on a circle of `color`; false
  // refuses the link. Writes "IsTutEnd : True" or "IsTutEnd : False".
  static bool IsTutEnd(PropColor color, std::int32_t cnt);
  // Ends a running lesson at once (the board stays locked until the lock's wait ends).
  void SetTutEnd();

  // The step overlay's buttons.
  void GetTutorialReward();  // step 5: the starter keys and gold, then on to the draw
  void GachaCharacters10();  // step 6: ten hero draws for up to 10 keys
  void ShowDailyReward();    // step 8
  void ButtonShopPushed();   // step 11
  void SetUIAnimNext();
  void GachaButtonPushed() {}
  // Ends step n once: its flag, the overlay back to rest, the stage free to start.
  void SetEndTutorial(std::int32_t n);
  void SetUIAnimIdle();
  // Places the overlay's bottom marker over the board's bottom edge on a canvas 1080 wide.
  void SetOffsetPos();
  // The layout of a stage (1 to 5), or none.
  std::shared_ptr<platform::Template> TutorialCirclesOf(std::int32_t stage) const;

  static void ResetStatics();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine TutorialIngame();
  void ShowHint(std::int32_t stage);
  void ShowStep(const char* trigger);
  void TriggerSteps(const char* trigger);

  // Rises with every lesson started. A lesson's routine owns the gates only while its number is
  // the latest, so one left over from a reset cannot open or end a later lesson.
  std::uint64_t lessonSerial_ = 0;
};
