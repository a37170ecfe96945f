// A battle scene built in code on a headless engine: the stage controller with its panels, the
// hero and one enemy facing each other across the origin, each with a model whose small fixed
// clips deal the hits and end the attacks, the buff manager, and a new player on the
// designers' tables (buffs from a table of the test's own). Analytics events are recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/text_anim_player.h"
#include "battle/stage_controller.h"
#include "tests/support/recording_analytics.h"
#include "platform/anim/animator.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

namespace battletest {

// One analytics call: an event with its parameters, or a counter increment ("+field").
using Sent = testsupport::SentAnalytics;

// What a model's clips did, in order: "Hit" with the hit's share and type, or "EndHit".
struct ClipCall {
  double time;         // game time of the call
  std::string who;     // the model's name
  std::string what;    // "Hit" or "EndHit"
  std::string arg;     // the hit's "share|type"
  std::int32_t actIdx; // the model animator's "actIdx" at the call
};

// Writes down the model clips' hits and ends of attacks beside the real receiver
// (CharAnimEvent) that acts on them.
class ClipLog : public platform::Component {
  PLATFORM_METHODS(ClipLog)

 public:
  void MeleeAttack(const std::string& arg);
  void EndHit();
  static void DeclareMethods(platform::MethodTable& m);
};

class FightWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs frames of the world's step until `seconds` of clock time have passed.
  void StepSeconds(double seconds);
  // The stage as the start button leaves it: PlayerInput after the 0.5 s wait, with no lesson.
  void StartStage();
  // Stops every routine of the fight, both combatants at home, no reports, no buffs.
  void Settle(GameState state);
  // The last enemy of the stage: nothing left to come.
  void MakeLastEnemy();
  // Collects buff n at a level (1 upward).
  void Collect(std::int32_t n, std::int32_t level = 1);

  std::vector<Sent> SentNamed(const std::string& name) const;
  int CountSent(const std::string& name) const { return static_cast<int>(SentNamed(name).size()); }
  static std::optional<std::int64_t> IntParam(const Sent& s, const std::string& key);
  std::vector<ClipCall> Calls(const std::string& what) const;
  bool PanelTriggered(const std::string& trigger) const;
  // Whether the trigger is set on the animator (fired since its last evaluation).
  static bool Triggered(const platform::Animator* animator, const std::string& trigger);
  // The one damage number on screen, or none when there is not exactly one.
  static TextAnimPlayer* ShownNumber();

  double step = 1.0 / 60.0;  // the fixed frame step of this test

  StageController* stage = nullptr;
  PlayerController* player = nullptr;
  EnemyController* enemySide = nullptr;
  CharController* hero = nullptr;
  CharController* foe = nullptr;
  platform::Animator* heroModel = nullptr;
  platform::Animator* foeModel = nullptr;
  platform::Animator* panel = nullptr;  // the stage panel
  platform::Object* pauseScreen = nullptr;
  platform::Object* menu = nullptr;

  std::vector<Sent> sent;

 public:
  static std::vector<ClipCall> clipCalls;  // every model clip call of the test

 private:
  platform::Object* Combatant(const std::string& name, float x, const std::string& modelName);
  std::filesystem::path assets_;
};

}  // namespace battletest
