// The battle's conductor: owns the battle state, which every battle part asks before it acts,
// takes every accepted link from the board (CircleSelectAttack), passes the turn between the
// hero and the enemy once both reported the end of their action, counts the waves, pauses, and
// sets the stage up again for the next try.
//
// Queries and writers are static and read the scene's one instance; with no instance every
// query answers false (so nothing reacts to touches) and the writers do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class CharController;
class CircleManager;
class EnemyController;
class PlayerController;

class StageController : public platform::Component {
  PLATFORM_COMPONENT(StageController)

 public:
  // Starts before the board and the enemy side: the board takes over the buff state made here.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static platform::Handle<StageController> sc;  // the scene's one instance
  static std::int32_t CurrentPlayingStageId;   // the stage being played
  static float tmpTimeScale;                   // time scale remembered by the pause

  GameState gameState = GameState::Before;
  GameState tmpState = GameState::Before;  // state remembered by the pause
  platform::Handle<CircleManager> circleManager;
  std::int32_t waveCount = 1;
  // The opponent's colour when the scene has no hero side to ask.
  PropColor enemyColor = PropColor::Red;
  platform::Handle<PlayerController> player;
  platform::Handle<EnemyController> enemy;
  // Stage panel: "enter", "start", "reset", "clear", "fail"; children "StageNum" and "Reward".
  platform::Handle<platform::Animator> startEndAnim;
  platform::Handle<platform::Object> pauseScreen;
  platform::Handle<platform::Object> enemyWaveUI;
  platform::Handle<platform::Object> healthBarUI;
  platform::Handle<platform::Object> menuUI;
  platform::Handle<platform::Animator> resourceAnim;  // the animator of menuUI's "TopMenu"
  platform::Handle<platform::Animator> warningAnim;
  platform::Handle<platform::Object> doubleRewardButton;  // may be absent
  platform::RoutineHandle _doubleRewardVisibilityPollRoutine;
  bool isWin = false;
  std::int32_t rewardGold = 0;  // gold granted at the stage end
  std::int32_t rewardKey = 0;   // keys granted at a win (a loss leaves the last value)
  bool _rewardDoubled = false;
  float _stageStartRealtime = 0;  // real seconds since start-up when the stage started
  // Combatants that reported the end of their current action, each at most once.
  std::vector<platform::Handle<CharController>> endTurnList;

  void VisitFields(platform::FieldVisitor& v) override;

  // --- state queries
  static bool IsBeforeGame();
  static bool IsPlayerInput();
  static bool IsPlayerAction();
  static bool IsEnemyTurn();
  static bool IsPaused();
  static bool IsGameOver();
  static std::int32_t GetWaveNow();
  // (current stage - 1) mod 3 as Red 0, Blu 1, Yel 2.
  static std::int32_t GetMainColorIdx();
  static PropColor GetEnemyColorNow();
  static CircleManager* GetCircleManager();
  // A new list of the board's circles of the main colour.
  static std::vector<platform::Handle<platform::Object>> GetMainCircles();

  // --- state writers
  static void SetPlayerInput();
  static void SetPlayerAction();  // the board, when it starts removing an accepted link
  static void SetEnemyTurn();
  static void SetGameOver();

  // --- operations
  // The board's hand-over of an accepted link, once its circles are gone: the hero attacks.
  // Refused before the start and after the stage end.
  void CircleSelectAttack(std::int32_t count, PropColor color);
  // One more circle on the board at once.
  static void GetExtraCircle();

  // --- the turn hand-over and the waves (stage_turns.cpp)
  // A combatant's end of action; once two distinct ones reported, the turn flips 0.1 s later.
  static void SetEndAction(CharController* c);
  // The enemy side takes the enemy of wave nextWaveNum: a new wave opens the buff choice.
  static void CheckNextWave(std::int32_t nextWaveNum);

  // --- set-up, start, pause and resets (stage_flow.cpp)
  void GetReady();
  void StartGame();
  static void PauseButtonPushed();
  void GetToNextStage();
  void ResetStage();
  void GetToTitle();
  void ShowMenu(bool show);
  void DisableMenu();
  void ResetUI();
  void ChangeHero(std::int32_t num);
  void ChangeCharacterInstance(std::int32_t num);
  static void NewCharSelectParticlePlay();
  static void ActiveImmediateSkill(std::int32_t buffNum);

  // --- the stage end (stage_end.cpp)
  // Win and loss: reports, the reward, the saved stage (a win moves it on at once), game over.
  // Each stage ends once: a second call in GameOver does nothing.
  static void SetGameWin();
  static void SetGameLoss();
  // The reward of this stage end: i > 0 at a win (table gold with the boss bonus, table keys),
  // otherwise 10 gold. Paid at once; a lookup that finds no band pays 0, never less.
  void SetReward(std::int32_t i);
  static void SlowTimeFin();
  // The reward screen: the numbers, "clear" or "fail", the double-reward button for a win.
  static void ShowGameOverScreen();
  void StopDoubleRewardVisibilityPoll();
  void UpdateDoubleRewardButtonVisibility();
  // The double-reward button: a rewarded ad, then the same reward once more.
  void OnDoubleRewardButtonPushed();
  // At most once per stage end, and only while that stage's reward screen is shown.
  void ApplyDoubledStageReward();
  // Slow motions for clips and buttons: sec seconds of real time at 0.04 (SlowTime), or at 0.3
  // after 0.3 s of game time (DelayedSlowTime); both end at exactly 1.
  void SlowTime(float sec);
  void DelayedSlowTime(float sec);
  // Warning cues for the shop and the hero screens; nothing is spent.
  static void ShowNotEnoughGem();
  static void ShowNotEnoughGold();
  static void ShowNotEnoughKey01();
  static void ShowFailedPurchase();
  // The stage end on screen after the hit (or the hand-over) that ended the stage: the final
  // slow motion, the reward screen and, for a win with the hero unhurt, quest 14007.
  static void ShowStageEnd(bool won, bool heroUnhurt);

  static void ResetStatics();
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void InitOnce();
  // The pause button's call from the scene (files reach instance methods only).
  void PauseButtonPushedByButton() { PauseButtonPushed(); }
  static void SetState(GameState state);
  void CheckTutorial();
  void SetVisible(platform::Object* o, bool visible);
  // The last enemy died without a finishing hit and the turn came back: the stage is won.
  void WinStalledStage();
  // Sends every skill object back and puts the battle camera at its first pose, nothing running.
  void ResetBattleEffects();

  platform::Routine DelayedStart();
  platform::Routine DelayedNextStep();
  platform::Routine DelayedReset(float delay);
  platform::Routine SlowTimeFinal();
  platform::Routine SlowTimeForSec(float sec);
  platform::Routine DelayedSlowTimeForSec(float sec);
  platform::Routine PollDoubleRewardButtonVisibilityRoutine();
  void PreloadRewardedAdForDoubleReward();
  // A new stage end: the reward screen and the ad callbacks of an earlier one no longer count.
  void BeginStageEnd(bool won);
  // Closes the reward screen: late ad callbacks and a button press find nothing to pay.
  void CloseStageEnd();
  // Stops this controller's slow motions and puts the time scale back to 1 (the one the
  // pause gives back when it is open).
  void EndSlowMotions();
  platform::RoutineHandle TrackSlowMotion(platform::Routine routine);

  std::uint32_t stageEndSerial_ = 0;   // counts stage ends; an ad callback names the one it belongs to
  bool stageEndShown_ = false;          // the reward screen of stage end stageEndSerial_ is up
  std::vector<platform::RoutineHandle> slowMotions_;
  platform::RoutineHandle delayedStartRoutine_;
  platform::RoutineHandle nextStepRoutine_;
  platform::RoutineHandle resetRoutine_;
};
