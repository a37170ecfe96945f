// One queued enemy of a stage: its wave, model, stats, colour and grade.
#pragma once

#include <cstdint>

#include "core/prop_color.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

struct CharInfo {
  std::int32_t wave = 0;                       // wave number, 1 upward
  platform::Handle<platform::Object> instObject;  // the model, hidden until the enemy enters
  std::int32_t pwr = 0;                        // attack power
  std::int32_t hp = 0;                         // maximum and starting HP
  PropColor atrColor = PropColor::Red;         // Red, Blu or Yel
  std::int32_t grade = 0;                      // 0 ordinary, 1 to 3 bosses
};
