// The one battle state of the scene, held by the stage controller and read by every part of the
// battle and by the tutorial.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t { Before = 0, PlayerInput = 1, PlayerAction = 2, EnemyTurn = 3, Pause = 4, GameOver = 5 };
