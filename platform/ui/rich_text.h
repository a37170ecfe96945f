// Rich text: "<color=#RRGGBB>", "<color=#RRGGBBAA>" or "<color=green>" ... "</color>" and inline
// sprites "<sprite name=Pwr>" are parsed into runs; anything else is literal text, and so is a
// tag that is malformed. Line breaks ("\n") become runs of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct TextRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  std::string text;        // the characters (Text) or the sprite name (Sprite)
  Color color;             // the run's colour (the text's colour unless a colour tag applies)
  bool operator==(const TextRun&) const = default;
};

// `base` is the colour outside any tag; tag colours take the base's alpha times their own.
// With `rich` false only line breaks are split out.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich = true);

// The text with tags removed (sprites become nothing), as a reader would see the characters.
std::string PlainText(const std::vector<TextRun>& runs);

// Named colours the colour tag accepts ("red", "green", ...); false for an unknown name.
bool NamedColor(std::string_view name, Color& out);

}  // namespace platform
