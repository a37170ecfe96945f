// A floating damage number. For now it keeps its text and look; the label, colours and the
// "rise" / "crit" animation come with the battle HUD.
#pragma once

#include <string>

#include "core/prop_color.h"
#include "platform/core/component_types.h"

class TextAnimPlayer : public platform::Component {
  PLATFORM_COMPONENT(TextAnimPlayer)

 public:
  std::string text;                   // what the number shows
  PropColor shownColor = PropColor::none;  // the colour it rose with
  bool critical = false;              // it rose with the critical look

  // An empty text keeps the previous one.
  void SetDmgNumber(const std::string& str);
  void Rise(PropColor atr, bool isCritical);
};
