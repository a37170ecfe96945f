/*
 * Formats through fmt, then turns the exponent's e into E.
 */
#include "core/float_text.h"

#include <fmt/format.h>

std::string FloatText(float v) {
  std::string s = fmt::format("{:.7g}", v);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}
