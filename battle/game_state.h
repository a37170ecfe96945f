// The one battle state of the scene, held by the stage controller.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t { Before = 0, PlayerInput = 1, PlayerAction = 2, EnemyTurn = 3, Pause = 4, GameOver = 5 };
