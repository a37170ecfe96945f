/*
 * Checks the hero's side of a fight: stats by level, the model on show, attack colour and healing.
 * The tests write a selection or level to the save, call the player controller, then read the
 * results off the hero, the shown model and the log. Equipping goes through InitCharacter, which
 * reads the saved selection and resets the stats; a preview goes through ChangeInstance, which
 * swaps the model and leaves the stats alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/char_anim_event.h"
#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/assets/json_fields.h"
#include "platform/core/layers.h"
#include "platform/render/shape_renderer.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::Object;

namespace {

// Extends the fight scene with hero templates whose children are known by name, so tests can look
// up each kind of renderer.
class Hero : public FightWorld {
 protected:
  // A hero model as the designers lay one out: a visible body, a cape switched off and skinned
  // hair on the default layer.
  static std::shared_ptr<platform::Template> Model(const std::string& name) {
    std::vector<std::string> errors;
    // The name becomes the root object's name, which the swap tests compare with the hero's
    // number.
    auto t = platform::Template::FromJson(platform::Json::parse(R"({"kind": "template", "root": {"name": ")" + name + R"(",
      "components": [{"type": "Animator"}, {"type": "CharAnimEvent"}],
      "children": [{"name": "DmgTxtLoc", "position": [0, 2, 0]}, {"name": "OnTarget", "position": [0, 1, 0]},
        {"name": "Body", "components": [{"type": "MeshRenderer"}]},
        {"name": "Cape", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Hair", "components": [{"type": "SkinnedMeshRenderer"}]}]}})"),
                                          name, errors);
    EXPECT_TRUE(t) << (errors.empty() ? "" : errors.front());
    return t;
  }

  void SetUp() override {
    FightWorld::SetUp();
    // Has to follow the base set-up, which supplies the player. The other heroes keep the prefabs
    // they were loaded with.
    for (std::int32_t n : {12001, 12002}) player->charPrefabs[n] = Model(std::to_string(n));
  }

  static void SetLevel(std::int32_t hero, std::int32_t level) {
    // SetCharUpgrade is handed the difference from the current level, not the level itself.
    SaveDataObject::SetCharUpgrade(hero, level - SaveDataObject::GetCharUpgrade(hero));
  }

  Object* Shown() const {
    CharAnimEvent* m = player->ShownModel();
    return m ? m->object() : nullptr;
  }
};

TEST_F(Hero, StatsComeFromTheTableAtTheSavedLevelInSinglePrecision) {
  struct Case {
    std::int32_t selected;
    std::int32_t level;
    std::int32_t power;
    std::int32_t hp;
    const char* what;
  };
  // Power and HP are the base plus the growth per level times the levels above 1, with the
  // fraction dropped: 12002 at level 16 has 42 + 62 = 104. The growth is rounded to a float before
  // the base is added, so at level 35791381 the HP growth of 60 x 35791380 becomes 2147482752, and
  // adding 800 gives 2147483552.
  const Case cases[] = {
      {12001, 1, 40, 800, "level 1: the base values"},
      {12001, 11, 80, 1400, "level 11: ten steps"},
      {12002, 16, 104, 1615, "4.2 x 15 is just below 63 in single precision"},
      {12004, 31, 164, 2665, "4.1 x 30 rounds up to 123 in single precision"},
      {12005, 46, 285, 4375, "5.2 x 45 is just below 234 in single precision"},
      {12001, 35791381, 143165560, 2147483552, "the last level whose HP fits"},
      {12001, 35791382, 143165576, INT_MAX, "beyond it the HP holds at the int top"},
      {12001, 536870895, 2147483560, INT_MAX, "the last level whose power fits"},
      {12001, 536870896, INT_MAX, INT_MAX, "beyond it the power holds there too"},
      {12001, INT_MAX, INT_MAX, INT_MAX, "the top level"},
      {12003, 0, 36, 880, "a saved level of 0 reads as level 1"},
      {12003, -4, 36, 880, "so does a negative one"},
      {99999, 1, 40, 800, "a number the table lacks: the table's first hero at its level"},
  };
  for (const Case& c : cases) {
    // The unknown number has no level of its own, so the level goes to 12001, the hero it falls
    // back to. Without this 12001 would still be at INT_MAX from an earlier case.
    SetLevel(c.selected == 99999 ? 12001 : c.selected, c.level);
    SaveDataObject::ChangeSelectedCharacter(c.selected);
    player->InitCharacter();
    EXPECT_EQ(hero->attPower, c.power) << c.what;
    EXPECT_EQ(hero->maxHP, c.hp) << c.what;
    EXPECT_EQ(hero->hpNow, c.hp) << c.what;
    EXPECT_EQ(hero->MaxHP(), c.hp) << c.what;
    EXPECT_EQ(hero->color, PropColor::none);
  }
  // Relies on the unknown number being the last case, as each InitCharacter replaces the
  // selection.
  EXPECT_EQ(player->selectedChar, 12001);
  EXPECT_TRUE(log->Contains("hero 99999 is not in the character table; using 12001"));
}

TEST_F(Hero, APreviewSwapsForAnyOtherNameWhileTheHeroKeepsAModelThatContainsItsNumber) {
  Object* original = Shown();
  ASSERT_EQ(original->name(), "HeroModel12001");
  // Equipping accepts a model whose name merely contains the number, so "HeroModel12001" stays.
  player->InitCharacter();
  EXPECT_EQ(Shown(), original) << "the name contains 12001: the right model";

  player->ChangeInstance(12001);
  Object* pooled = Shown();
  ASSERT_NE(pooled, original) << "the name is not exactly 12001: swapped";
  EXPECT_EQ(pooled->name(), "12001");
  EXPECT_EQ(hero->anim->object(), pooled) << "the hero animates the new model";

  // Moved by hand: a second swap would put it back at the pose of "PosAnim".
  pooled->transform().SetLocalPosition(platform::Vec3{0, 5, 0});
  player->ChangeInstance(12001);
  EXPECT_EQ(Shown(), pooled);
  EXPECT_EQ(pooled->transform().localPosition(), (platform::Vec3{0, 5, 0}));

  player->ChangeInstance(12002);
  Object* preview = Shown();
  ASSERT_EQ(preview->name(), "12002");
  EXPECT_EQ(preview->GetComponent<CharAnimEvent>()->character.get(), hero) << "the new model's receiver is bound";
  // 12002 would have 42 at level 1, so 40 shows that the stats were not read again.
  EXPECT_EQ(hero->attPower, 40) << "a preview keeps the equipped hero's stats";

  // Equipping the previewed hero keeps its model and only resets the stats.
  preview->transform().SetLocalPosition(platform::Vec3{0, 5, 0});
  // The preview left the saved selection at 12001; it has to change before InitCharacter can pick
  // up 12002.
  SaveDataObject::ChangeSelectedCharacter(12002);
  player->InitCharacter();
  EXPECT_EQ(Shown(), preview);
  EXPECT_EQ(preview->transform().localPosition(), (platform::Vec3{0, 5, 0}));
  EXPECT_EQ(hero->attPower, 42);
}

TEST_F(Hero, EveryMeshRendererUnderTheHeroDrawsOnThePlayerLayerInactiveOnesTooButSkinnedOnesKeepTheirs) {
  const int playerLayer = platform::Layers::NameToLayer("Player");
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas capture nothing and get the player as
    // an argument.
    void (*show)(PlayerController&);
  };
  // The order makes both cases build a new model: the scene starts on 12001, the first case moves
  // to 12002 and the second back to 12001.
  const Case cases[] = {
      {"equipping", [](PlayerController& p) {
         SaveDataObject::ChangeSelectedCharacter(12002);
         p.InitCharacter();
       }},
      {"a preview", [](PlayerController& p) { p.ChangeInstance(12001); }},
  };
  for (const Case& c : cases) {
    c.show(*player);
    Object* model = Shown();
    ASSERT_NE(model, nullptr) << c.how;
    EXPECT_EQ(model->Find("Body")->layer(), playerLayer) << c.how;
    EXPECT_FALSE(model->Find("Cape")->activeSelf()) << c.how;
    EXPECT_EQ(model->Find("Cape")->layer(), playerLayer) << c.how << ": inactive too";
    EXPECT_EQ(model->Find("Hair")->layer(), platform::Layers::kDefault) << c.how << ": skinned keeps its layer";
  }
}

TEST_F(Hero, EveryHeroOfTheTableHasItsModelFromTheHeroFolder) {
  for (std::int32_t n : CharacterData::GetAllNum()) EXPECT_TRUE(player->charPrefabs.contains(n)) << n;
  // 12005 is not among the templates replaced in SetUp, so this model is the one loaded from the
  // folder.
  SaveDataObject::ChangeSelectedCharacter(12005);
  player->InitCharacter();
  Object* shown = Shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "12005");
  EXPECT_EQ(shown->transform().parent(), &hero->object()->Find("PosAnim")->transform());
  EXPECT_EQ(shown->GetComponent<CharAnimEvent>()->character.get(), hero);
  EXPECT_EQ(hero->anim->object(), shown);
  EXPECT_NE(hero->MidlePosObj(), nullptr) << "the model has its \"OnTarget\"";
}

TEST_F(Hero, ATwoColourLinkContainingTheEnemysColourAttacksWithIt) {
  using C = PropColor;
  struct Case {
    C link, enemy, stored;
  };
  // A two-colour link is narrowed to the enemy's colour when it contains it: RedBlu against Blu is
  // stored as Blu, but against Yel it stays RedBlu. A single colour is stored unchanged.
  const Case cases[] = {{C::RedBlu, C::Blu, C::Blu}, {C::RedBlu, C::Red, C::Red}, {C::RedBlu, C::Yel, C::RedBlu},
                        {C::BluYel, C::Yel, C::Yel}, {C::YelRed, C::Blu, C::YelRed}, {C::Yel, C::Red, C::Yel}};
  for (const Case& c : cases) {
    foe->color = c.enemy;
    player->SetAttack(7, c.link);
    EXPECT_EQ(player->attackColor, c.stored) << static_cast<int>(c.link) << " against " << static_cast<int>(c.enemy);
    EXPECT_EQ(player->attackCnt, 7);
  }
}

TEST_F(Hero, HealingAddsAShareOfTheRaisedMaximumAndStopsThere) {
  // A maximum of 1000 makes the shares easy to follow: 30 % is 300, and 900 + 300 would pass the
  // top.
  hero->InitChar(40, 1000, PropColor::none);
  hero->hpNow = 900;
  player->RecoverHP(30);
  EXPECT_EQ(hero->hpNow, 1000) << "clamped, not 1200";
  Collect(13015);  // maximum HP +12.5 %: 1120
  // Set after the buff, so whatever collecting it does to the current HP cannot affect the sum
  // below.
  hero->hpNow = 800;
  player->IncreaseMaxHP(12);
  // Integer division turns 134.4 into 134, giving 934, which is below the maximum and so not
  // clamped. A share of the unraised 1000 would give 920.
  EXPECT_EQ(hero->hpNow, 800 + 12 * 1120 / 100);
}

}  // namespace
