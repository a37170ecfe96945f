// The hero side of the battle: shows the model of the equipped hero under the child "PosAnim",
// gives the hero its power and HP from the character table and the hero's level, stores the
// attack a finished link asks for and starts it on the hero's turn, and applies the immediate
// buff effects on the hero's HP. The character screen previews other heroes' models through it.
//
// Hero models are pooled copies of "Prefabs/Characters/Heroes/<number>", named as their
// template; their mesh renderers are drawn on the layer "Player".
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "battle/char_controller.h"
#include "core/prop_color.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class CharAnimEvent;

class PlayerController : public platform::Component {
  PLATFORM_COMPONENT(PlayerController)

 public:
  platform::Handle<CharController> myChar;     // the hero's battle character (designer)
  std::map<std::int32_t, std::shared_ptr<platform::Template>> charPrefabs;  // model template per hero number
  std::int32_t selectedChar = 0;               // hero whose stats are in use
  std::int32_t attackCnt = 0;                  // combo count of the stored attack
  PropColor attackColor = PropColor::Red;      // colour of the stored attack

  // Shows the selected hero's model (keeping the one shown when it is right) and resets its stats.
  void InitCharacter();
  // Stats from the table at the hero's level, full HP, no routines, at rest at home.
  void ResetCharacter();
  // Previews another hero's model; stats unchanged.
  void ChangeInstance(std::int32_t num);
  // A two-colour link containing the enemy's colour attacks with the enemy's colour.
  void SetAttack(std::int32_t count, PropColor color);
  // The hero's share of a turn, by the battle state.
  void StartTurn();
  // HP + per percent of MaxHP, clamped.
  void RecoverHP(std::int32_t per);
  void IncreaseMaxHP(std::int32_t per);

  // The receiver of the model shown now (the first under the hero), or nullptr.
  CharAnimEvent* ShownModel() const;
  // The shown model's name contains the selected hero's number.
  bool IsRightChar(const CharAnimEvent* model) const;

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  // The saved hero, or the table's first one when the table lacks it.
  static std::int32_t SelectedInTable();
  // Gives `shown` back and puts a copy of hero num's template under "PosAnim"; nullptr without one.
  CharAnimEvent* SwapModel(CharAnimEvent* shown, std::int32_t num);
  // Every mesh renderer under the hero, inactive ones included, onto the layer "Player".
  void SetPlayerLayer();
};
