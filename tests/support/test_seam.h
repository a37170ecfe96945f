// The ways into the game's process-wide state that only tests take. The classes it reaches name
// it as a friend; the one reset point puts everything it changes back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analytics/i_analytics_service.h"

struct TestSeam {
  // Queued saves go to the handler, with their delay (>= 0), instead of the save scheduler.
  static void SetQueuedSaveHandler(std::function<void(float delaySeconds)> handler);
  // How many times SaveDataObject::Save has written the root since the last reset.
  static std::int64_t SaveCount();
  // An analytics backend (none: the no-op one) and a user id put in place directly, without the
  // facade's start-up.
  static void UseAnalyticsService(std::unique_ptr<Velmora::Analytics::IAnalyticsService> service, std::string userId);
};
