// The designers' models and clips in a real fight: their events deal the hits, end every attack
// and hand the turn over, and a new enemy's entrance gives the turn back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/save_data_object.h"
#include "platform/anim/animator.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::Animator;
using platform::AnimatorController;
using platform::Object;

namespace {

class DesignersModels : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    // The world's stand-in models go; the designers' models and position clips take over.
    for (CharController* c : {hero, foe})
      c->object()->GetComponent<Animator>()->SetController(
          platform::Resources::Load<AnimatorController>("Animators/CharPos"));
    Object::Destroy(heroModel->object());
    Object::Destroy(foeModel->object());
    Step();
    player->InitCharacter();
    enemySide->InitEnemys();
    heroModel = hero->anim.get();
    foeModel = foe->anim.get();
    ASSERT_TRUE(heroModel && foeModel);
    ASSERT_EQ(heroModel->object()->name(), std::to_string(SaveDataObject::GetSelectedChar()));
    ASSERT_EQ(foeModel->object()->name().rfind("Enemy", 0), 0u);
    StartStage();
  }

  // Steps frames until `done` holds, for at most `seconds` of frames; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += step) {
      if (done()) return true;
      Step(1, step);
    }
    return done();
  }

  void Link(std::int32_t count, PropColor color) {
    StageController::SetPlayerAction();
    stage->CircleSelectAttack(count, color);
  }
};

TEST_F(DesignersModels, TheHerosAttackAndTheEnemysAnswerEachEndTheirTurn) {
  foe->InitChar(foe->attPower, 100000, foe->color);
  const std::int32_t heroHp = hero->HP();
  Link(4, PropColor::Red);
  ASSERT_TRUE(StepUntil([] { return StageController::IsEnemyTurn(); }, 8));
  EXPECT_LT(foe->HP(), 100000);
  EXPECT_EQ(hero->hitCnt, 0);  // the special's hits reset the combo count
  ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 8));
  EXPECT_LT(hero->HP(), heroHp);
  EXPECT_FALSE(hero->onMoving);
  EXPECT_FALSE(foe->onMoving);
}

// Every special attack ends with a finishing hit: on the last enemy at 1 HP it wins the stage.
TEST_F(DesignersModels, EverySpecialAttackFinishesTheLastEnemy) {
  for (std::int32_t s = 1; s <= 14; ++s) {
    SCOPED_TRACE(s);
    Settle(GameState::PlayerAction);
    stage->isWin = false;
    SaveDataObject::data->selectedSkill.Set(PropColor::Blu, 11000 + s);
    if (SaveDataObject::GetSkillUpgrade(11000 + s) < 1) SaveDataObject::SetSkillUpgrade(11000 + s, 1);  // owned: it deals damage
    MakeLastEnemy();
    foe->InitChar(foe->attPower, 1, foe->color);
    hero->AttackEnemy(0, PropColor::Blu);
    ASSERT_TRUE(StepUntil([] { return StageController::IsGameOver(); }, 10));
    EXPECT_TRUE(stage->isWin);
    // Won by the hit itself, while the special plays, not by a turn that found the enemy dead.
    EXPECT_EQ(heroModel->Inspect().state.rfind("Special", 0), 0u) << heroModel->Inspect().state;
    StepUntil([] { return platform::Time::timeScale() == 1.0f; }, 10);  // the slow motions run out
  }
}

TEST_F(DesignersModels, AKilledEnemysSuccessorEntersAndTheTurnComesBack) {
  foe->InitChar(foe->attPower, 1, foe->color);
  Object* first = foeModel->object();
  Link(1, PropColor::Red);
  ASSERT_TRUE(StepUntil([] { return StageController::GetWaveNow() == 2; }, 8));
  ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 3));
  ASSERT_TRUE(foe->anim);
  EXPECT_NE(foe->anim->object(), first);
  EXPECT_GT(foe->HP(), 1);
  // The entrance has brought the new model home.
  Object* holder = foe->object()->Find("PosAnim");
  EXPECT_EQ(holder->transform().localPosition().x, 0.0f);
}

}  // namespace
