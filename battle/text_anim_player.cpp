#include "battle/text_anim_player.h"

PLATFORM_REGISTER_COMPONENT(TextAnimPlayer)

void TextAnimPlayer::SetDmgNumber(const std::string& str) {
  if (!str.empty()) text = str;
}

void TextAnimPlayer::Rise(PropColor atr, bool isCritical) {
  bool dodge = text == "DODGE";
  shownColor = dodge ? PropColor::Yel : atr;
  critical = isCritical && !dodge;
}
