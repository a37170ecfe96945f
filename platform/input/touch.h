// One finger on the screen, as the input read it for the current frame.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

// Where a finger is in its life. Every touch begins, then is moved or stationary in each later
// frame, and shows ended (lifted) or cancelled (taken away by the system) for one last frame.
enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
  std::int32_t fingerId = -1;          // stable for the finger's life; the mouse is finger 0
  TouchPhase phase = TouchPhase::Ended;
  Vec2 position{};                     // screen pixels from the bottom-left, y up
  Vec2 delta{};                        // movement since the previous frame; zero when it began
  constexpr bool operator==(const Touch&) const = default;
};

}  // namespace platform
