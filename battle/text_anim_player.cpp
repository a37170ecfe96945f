/*
 * Labels a floating number, colours it and starts its animation. SetDmgNumber has to come before
 * Rise, because Rise reads the label's text to tell a dodge from a hit. The sorting counter is
 * static, so it runs on across all labels until the reset hook puts it back.
 */
#include "battle/text_anim_player.h"

#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(TextAnimPlayer)

std::int32_t TextAnimPlayer::order = -1000;

void TextAnimPlayer::VisitFields(platform::FieldVisitor& v) {
  v.Field("textUI", textUI);
  v.Field("nor", nor);
  v.Field("blu", blu);
  v.Field("red", red);
  v.Field("yel", yel);
}

void TextAnimPlayer::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("ShowCombo", &TextAnimPlayer::ShowCombo);
}

void TextAnimPlayer::OnCreate() {
  anim = object()->GetComponent<platform::Animator>();
  if (!textUI) textUI = object()->GetComponentInChildren<platform::WorldText>();
  // The animator is fetched before this return, so an object without a label can still play its
  // triggers.
  if (!textUI) return;
  textUI->color = nor;
  textUI->outlineColor = platform::Color::Black();
}

void TextAnimPlayer::SetDmgNumber(const std::string& str) {
  if (!textUI) return;
  if (!str.empty()) textUI->text = str;
  // After a reset the first number takes -1000 and the next -999.
  textUI->sortingOrder = order;
  ++order;
}

void TextAnimPlayer::Rise(PropColor atr, bool isCritical) {
  // Both the colour and the trigger depend on this: a critical hit reading "DODGE" turns yellow
  // and plays "rise".
  bool dodge = IsDodge();
  if (textUI) {
    if (dodge) {
      textUI->color = yel;
    } else {
      switch (atr) {
        case PropColor::none: textUI->color = nor; break;
        case PropColor::Red: textUI->color = red; break;
        case PropColor::Blu: textUI->color = blu; break;
        default: textUI->color = yel; break;
      }
    }
  }
  if (anim) anim->SetTrigger(isCritical && !dodge ? CritTrigger : RiseTrigger);
}

void TextAnimPlayer::ShowCombo(std::int32_t cnt) {
  if (textUI) textUI->text = std::to_string(cnt);
  if (anim) anim->SetTrigger("combo");
}

void TextAnimPlayer::ResetStatics() { order = -1000; }

PLATFORM_RESET_HOOK(TextAnimPlayer::ResetStatics);
