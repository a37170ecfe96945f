// A float as the game shows it: the general format with at most 7 significant digits and no
// trailing zeros (12.5, 100, 0.3333333), in exponent form from ten million up (1E+07).
#pragma once

#include <string>

std::string FloatText(float v);
