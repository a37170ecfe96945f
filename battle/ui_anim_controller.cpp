/*
 * Static calls reach the two popups through the one claimed instance. Each show call writes the
 * label first and then fires the trigger on that popup's animator. With no instance claimed, the
 * calls do nothing.
 */
#include "battle/ui_anim_controller.h"

#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/ui/text.h"

PLATFORM_REGISTER_COMPONENT(UIAnimController)

platform::Handle<UIAnimController> UIAnimController::uiAnim;

void UIAnimController::VisitFields(platform::FieldVisitor& v) {
  v.Field("estimScoreAnim", estimScoreAnim);
  v.Field("comboAnim", comboAnim);
}

void UIAnimController::OnStart() { platform::ClaimKeptInstance(uiAnim, this); }

// A battle scene loaded again claims afresh instead of finding the old scene's copy.
void UIAnimController::OnDestroy() { platform::ReleaseKeptInstance(uiAnim, this); }

void UIAnimController::ShowEstScore(const std::string& score) {
  if (!uiAnim) return;
  platform::Animator* anim = uiAnim->estimScoreAnim.get();
  if (!anim) return;
  // The label is looked up by name on each call. If it or its text component is missing, only the
  // text is skipped and the popup still animates.
  if (platform::Object* label = anim->object()->Find("TextScore")) {
    if (auto* text = label->GetComponent<platform::Text>()) text->SetText(score);
  }
  anim->SetTrigger("scoreUp");
}

void UIAnimController::ShowCombo(std::int32_t cnt) {
  if (!uiAnim) return;
  platform::Animator* anim = uiAnim->comboAnim.get();
  if (!anim) return;
  if (platform::Object* label = anim->object()->Find("TextCnt")) {
    if (auto* text = label->GetComponent<platform::Text>()) text->SetText(std::to_string(cnt));
  }
  anim->SetTrigger("combo");
}

void UIAnimController::SetAnimsIdle() {
  if (!uiAnim) return;
  // Each popup is checked on its own, so one left unset does not keep the other from resting.
  if (uiAnim->estimScoreAnim) uiAnim->estimScoreAnim->SetTrigger("idle");
  if (uiAnim->comboAnim) uiAnim->comboAnim->SetTrigger("idle");
}

// Clears the static handle, so that a copy starting afterwards can claim it.
void UIAnimController::ResetStatics() { uiAnim.Reset(); }

PLATFORM_RESET_HOOK(UIAnimController::ResetStatics);
