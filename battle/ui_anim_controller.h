// The battle's popups: the link-score estimate and the combo counter. The first copy to start
// is the scene's one; a later copy removes its object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class UIAnimController : public platform::Component {
  PLATFORM_COMPONENT(UIAnimController)

 public:
  static platform::Handle<UIAnimController> uiAnim;  // the scene's one instance

  // The score-estimate popup; its object has a child text label "TextScore".
  platform::Handle<platform::Animator> estimScoreAnim;
  // The combo popup; its object has a child text label "TextCnt".
  platform::Handle<platform::Animator> comboAnim;

  void VisitFields(platform::FieldVisitor& v) override;

  // "TextScore" shows the score; trigger "scoreUp".
  static void ShowEstScore(const std::string& score);
  // "TextCnt" shows the count; trigger "combo".
  static void ShowCombo(std::int32_t cnt);
  // Both popups rest (stage reset).
  static void SetAnimsIdle();

  static void ResetStatics();

 protected:
  void OnStart() override;
  void OnDestroy() override;
};
