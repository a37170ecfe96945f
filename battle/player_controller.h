// The hero side of the battle: gives the hero its power and HP from the character table and
// the hero's level, stores the attack a finished link asks for and starts it on the hero's
// turn, and applies the immediate buff effects on the hero's HP. For now the hero has no model
// of its own to show; the model swap and the preview come with the hero's models.
#pragma once

#include <cstdint>

#include "battle/char_controller.h"
#include "core/prop_color.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class PlayerController : public platform::Component {
  PLATFORM_COMPONENT(PlayerController)

 public:
  platform::Handle<CharController> myChar;     // the hero's battle character (designer)
  std::int32_t selectedChar = 0;               // hero whose stats are in use
  std::int32_t attackCnt = 0;                  // combo count of the stored attack
  PropColor attackColor = PropColor::Red;      // colour of the stored attack

  // Takes the selected hero from the save and resets its stats.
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

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
};
