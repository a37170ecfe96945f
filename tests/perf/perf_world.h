// A headless world whose data folder receives the performance log, with a fixed local time for
// its name and no GPU timer.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "perf/perf_event_logger.h"
#include "perf/perf_log_writer.h"
#include "perf/perf_sample_loop.h"
#include "platform/core/object.h"
#include "platform/core/profiler.h"
#include "platform/render/render_system.h"
#include "platform/system/data_folder.h"
#include "tests/support/headless_world.h"

class PerfWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    platform::DataFolder::Set(dataDir());
    platform::RenderSystem::Install();
    Velmora::Perf::PerfLogWriter::SetLocalClock([] { return platform::DateTime::FromCivil(2026, 3, 1, 9, 5, 7); });
  }

  // A writer on a new file and a loop started on it, as a development build makes them.
  Velmora::Perf::PerfSampleLoop* StartLoop() {
    writer = std::make_shared<Velmora::Perf::PerfLogWriter>(1024);
    writer->OpenNewFile("perf");
    loop = platform::Object::Create("PerfTelemetry")->AddComponent<Velmora::Perf::PerfSampleLoop>();
    loop->Init(writer);
    return loop;
  }
  std::filesystem::path LogFile() const { return dataDir() / "PerfLogs" / "perf_20260301_090507.csv"; }
  std::vector<std::string> Lines() const {
    std::ifstream in(LogFile());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The sample rows, each split into its cells.
  std::vector<std::vector<std::string>> Samples() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : Lines()) {
      if (line.rfind("S,", 0) != 0) continue;
      std::vector<std::string> cells;
      std::stringstream ss(line);
      for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
      out.push_back(cells);
    }
    return out;
  }

  std::shared_ptr<Velmora::Perf::PerfLogWriter> writer;
  Velmora::Perf::PerfSampleLoop* loop = nullptr;
};
