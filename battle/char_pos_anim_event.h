// The position clips' event receiver: sits beside CharController on a combatant's object and
// turns the clips' events into camera shakes and the three-letter action codes that drive the
// model animator ("IDL", "RUN", "FLY", "FLT", "DWN", "DFC", "DFB", "DBD", "DBB", "NXT").
// The position clips' other events (ForceEndTurn, SetEnemyLastHit, ShowMyTurn, ShowCombo)
// reach CharController itself.
#pragma once

#include <string>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class CharController;

class CharPosAnimEvent : public platform::Component {
  PLATFORM_COMPONENT(CharPosAnimEvent)

 public:
  platform::Handle<CharController> charController;  // the component on the same object

  // Binds the receiver to the CharController on its own object.
  void InitPosAnimEvent();
  // Passes an action code on to the combatant, except before the stage starts.
  void SetCharAnim(const std::string& code);

  // --- clip events (no callers in code)
  void CamShake();
  void CamShakeBig();
  void HitGround();
  void SetIdle();
  void SetRun();
  void SetFly();
  void SetFloat();
  void SetDown();
  void SetForceDown();
  void SetForceDownBack();
  void SetBoundDown();
  void SetBoundDownBack();
  void SetNext();

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);
};
