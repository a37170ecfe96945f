// The steps a new player is led through on the set-up screen of stages 6, 8 and 11 hold the
// start button until they are done. Tests that play those stages for other reasons stand for a
// player who has been through them.
#pragma once

#include "core/save_data_object.h"

namespace testsupport {

inline void FinishSetUpSteps() {
  for (int step : {5, 6, 8, 11}) SaveDataObject::SetFinishTutorial(step);
}

}  // namespace testsupport
