/*
 * Turns an event call into one text row for the bound writer, which is held weakly, so logging
 * never keeps a writer alive.
 */
#include "perf/perf_event_logger.h"

#include <fmt/format.h>

#include "platform/core/event.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Velmora::Perf {

std::weak_ptr<PerfLogWriter> PerfEventLogger::s_Writer;
bool PerfEventLogger::s_SceneHooked = false;

#if LINKBATTLE_DEVELOPMENT

namespace {

void OnSceneLoaded(std::string) {}

}  // namespace

void PerfEventLogger::BindWriter(const std::shared_ptr<PerfLogWriter>& writer) {
  s_Writer = writer;
  if (s_SceneHooked) return;
  s_SceneHooked = true;
  platform::SceneManager::sceneLoaded().Add(platform::Delegate<std::string>(&OnSceneLoaded));
}

void PerfEventLogger::Log(std::string_view evt, std::string_view detail) {
  // The locked pointer keeps the writer alive until the row is appended.
  const auto writer = s_Writer.lock();
  if (!writer) return;
  writer->AppendLine(fmt::format("E,{:.1f},{},{},{},{}", platform::Time::realtimeSinceStartup() * 1000.0,
                                 platform::Time::frameCount(), platform::SceneManager::ActiveSceneName(), Sanitize(evt),
                                 Sanitize(detail)));
}

#endif

// Replaces characters one for one, so the length stays the same: "a,b\r\nc" becomes "a;b", two
// blanks and "c".
std::string PerfEventLogger::Sanitize(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == ',') c = ';';
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// s_SceneHooked keeps its value, so a later BindWriter does not add the scene handler a second
// time.
void PerfEventLogger::ResetStatics() { s_Writer.reset(); }

}  // namespace Velmora::Perf

PLATFORM_RESET_HOOK(Velmora::Perf::PerfEventLogger::ResetStatics);
