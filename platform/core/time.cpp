/*
 * Reads the engine's clock record for the game, so every call goes through Engine::Get. Apart from
 * the live realtimeSinceStartup, the readings are stored values, and SetTimeScale is the one
 * writer here.
 */
#include "platform/core/time.h"

#include "platform/core/clock_source.h"
#include "platform/core/engine.h"

namespace platform {

// The engine's clocks are its own; Time is how the game reads them.
struct TimeAccess {
  static auto& Clocks() { return Engine::Get().clocks_; }
  static double Now() { return Engine::Get().clock_->Now(); }
};

namespace {
auto& C() { return TimeAccess::Clocks(); }
}  // namespace

float Time::deltaTime() { return C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
// Narrowed from the stored double; long sums and comparisons keep more precision with
// timeAsDouble.
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
double Time::realtimeSinceStartup() { return TimeAccess::Now() - C().startNow; }
std::int32_t Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
// Written as scale > 0 so that NaN, which fails the comparison, also becomes 0.
void Time::SetTimeScale(float scale) { C().timeScale = scale > 0 ? scale : 0.0f; }

}  // namespace platform
