// Event rows, and the start-up of the log: only a development build writes either.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "core/development_build.h"
#include "perf/perf_development_start.h"
#include "perf/perf_headers.h"
#include "perf_world.h"

using Velmora::Perf::PerfEventLogger;

namespace {

TEST(PerfEventText, CommasAndLineBreaksCannotSplitACell) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Each character is replaced one for one, so the length stays the same: a comma becomes a
  // semicolon, and "\r\n" becomes two spaces rather than one.
  const Case cases[] = {{"a,b\n", "a;b "}, {"x\r\ny", "x  y"}, {"", ""}, {"plain", "plain"}};
  for (const auto& c : cases) EXPECT_EQ(PerfEventLogger::Sanitize(c.in), c.out) << c.in;
}

class PerfEvents : public PerfWorld {};

TEST_F(PerfEvents, EventRowsShareTheSampleFile) {
  StartLoop();
  PerfEventLogger::BindWriter(writer);
  // Three frames of 0.2 s reach 0.6 s and so cross the first half second, which writes one sample
  // row before the event is logged.
  Step(3, 0.2);
  PerfEventLogger::Log("stage,start", "line\none");
  writer->Flush();
  const auto lines = Lines();
  if constexpr (kDevelopmentBuild) {
    // The header, the sample row and the event row, in the order they were written.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("S,", 0), 0u);
    // 600.0 is 3 * 0.2 s in milliseconds and 3 is the frame count; the cell after them stays empty
    // in an event row.
    EXPECT_EQ(lines[2], "E,600.0,3,,stage;start,line one");
    const auto commas = [](std::string_view s) { return std::count(s.begin(), s.end(), ','); };
    EXPECT_EQ(commas(lines[2]), commas(Velmora::Perf::PerfHeaders::EventHeader)) << "the columns EventHeader names";
  } else {
    EXPECT_EQ(lines.size(), 2u) << "a release build logs no event";
  }
}

TEST_F(PerfEvents, AnEventWithoutAWriterGoesNowhere) {
  PerfEventLogger::Log("nothing", "bound");
  {
    StartLoop();
    PerfEventLogger::BindWriter(writer);
  }
  engine().Reset();
  writer.reset();
  PerfEventLogger::Log("writer", "gone");  // the logger does not keep the writer alive
  // Lines() opens the file by its path, so it still reads after the writer is gone.
  EXPECT_EQ(Lines().size(), 1u) << "only the header";
}

TEST_F(PerfEvents, OnlyADevelopmentBuildStartsTheLog) {
  auto started = Velmora::Perf::PerfDevelopmentStart::Start("Boot");
  Step(40, 0.1);
  if constexpr (kDevelopmentBuild) {
    ASSERT_TRUE(started);
    EXPECT_EQ(started->FilePath(), LogFile().string());
    EXPECT_EQ(platform::Object::FindAllOfType<Velmora::Perf::PerfSampleLoop>().size(), 1u);
    started->Flush();
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    // The boot event comes directly after the header, at time 0 and frame 0, because Start logs it
    // before the first Step.
    EXPECT_EQ(lines[1], "E,0.0,0,,boot,Boot");
  } else {
    EXPECT_FALSE(started);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "PerfLogs"));
    EXPECT_TRUE(platform::Object::FindAllOfType<Velmora::Perf::PerfSampleLoop>().empty());
  }
}

}  // namespace
