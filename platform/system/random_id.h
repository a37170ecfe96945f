// Random identifiers (the analytics fallback user id, the session ids): 128 bits of the system's
// own randomness, apart from the engine's seeded generator, so that ids of two installs do not
// collide and drawing one never moves the game's random numbers.
#pragma once

#include <string>

namespace platform {

// 128 random bits as 32 lowercase hexadecimal digits.
std::string NewRandomId128Hex();

}  // namespace platform
