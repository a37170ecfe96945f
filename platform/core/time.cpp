#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
Engine::Clocks& C() { return Engine::Get().clocks(); }
}  // namespace

float Time::deltaTime() { return C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Get().clock().Now() - C().startNow; }
std::int32_t Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale > 0 ? scale : 0.0f; }

}  // namespace platform
