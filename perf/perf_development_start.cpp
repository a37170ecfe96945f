/*
 * Development builds get a log file, a sampling object and a "boot" event sharing one writer;
 * other builds get null.
 */
#include "perf/perf_development_start.h"

#include "core/development_build.h"
#include "perf/perf_event_logger.h"
#include "perf/perf_sample_loop.h"
#include "platform/core/object.h"

namespace Velmora::Perf {

std::shared_ptr<PerfLogWriter> PerfDevelopmentStart::Start(std::string_view firstScene) {
  // This is no template, so the branch not taken must still compile.
  if constexpr (!kDevelopmentBuild) {
    (void)firstScene;
    return nullptr;
  } else {
    auto writer = std::make_shared<PerfLogWriter>(InitialBufferChars);
    writer->OpenNewFile(FilePrefix);
    PerfEventLogger::BindWriter(writer);
    auto* holder = platform::Object::Create("PerfTelemetry");
    // Sampling has to outlast the first scene's unloading.
    platform::Object::KeepAcrossScenes(holder);
    holder->AddComponent<PerfSampleLoop>()->Init(writer);
    PerfEventLogger::Log("boot", firstScene);
    return writer;
  }
}

}  // namespace Velmora::Perf
