// The battle's popups: the link-score estimate and the combo counter.
#pragma once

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

  void VisitFields(platform::FieldVisitor& v) override;

  // "TextScore" shows the score; trigger "scoreUp".
  static void ShowEstScore(const std::string& score);

  static void ResetStatics();

 protected:
  void OnStart() override;
};
