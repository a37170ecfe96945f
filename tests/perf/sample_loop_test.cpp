// The sampling loop on a scripted frame-time feed: rows, degradation, GPU bursts and the file.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <optional>

#include "perf/perf_headers.h"
#include "perf_world.h"
#include "platform/core/time.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPoor = 0.0625;      // 16 frames a second: a degraded window
constexpr double kGood = 0.015625;    // 64 frames a second

class SampleLoop : public PerfWorld {
 protected:
  // Steps frames of `dt` until the unscaled time reaches `until`.
  void RunUntil(double until, double dt) {
    while (platform::Time::unscaledTimeAsDouble() + dt <= until + 1e-9) Step(1, dt);
  }
};

TEST_F(SampleLoop, RowsFollowTheFrameThatCrossesEachHalfSecondAndReachTheFileOnFlush) {
  StartLoop();
  ASSERT_EQ(Lines(), (std::vector<std::string>{std::string(Velmora::Perf::PerfHeaders::SampleHeader)}))
      << "the header goes straight to the new file";
  Step(14, 0.2);
  EXPECT_EQ(Lines().size(), 1u) << "rows wait in memory for the 3 s flush";
  Step(1, 0.2);
  const auto rows = Samples();
  ASSERT_EQ(rows.size(), 5u);
  const char* frames[] = {"3", "6", "9", "12", "15"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 17u);
    EXPECT_EQ(rows[i][2], frames[i]) << "row " << i;
  }
  // t_ms, fps_win (5 frames a second), the collection counts and the counters nobody provides.
  EXPECT_EQ(rows[0][1], "600.0");
  EXPECT_EQ(rows[0][4], "5.0");
  EXPECT_EQ(rows[0][5], "200.00");
  for (int gc : {7, 8, 9}) EXPECT_EQ(rows[0][gc], "0");
  EXPECT_EQ(rows[0][10], "-1.00") << "no burst";
  EXPECT_EQ(rows[0][11], "-1") << "no collector: no allocation counter";
  EXPECT_EQ(rows[0][16], "-1") << "no GPU timer";
  for (int c : {12, 13, 14, 15}) EXPECT_NE(rows[0][c], "-1") << "column " << c << " comes from the frame loop";
}

TEST_F(SampleLoop, PauseResumeAndDestroyFlush) {
  StartLoop();
  Step(3, 0.2);
  engine().SetPaused(true);
  EXPECT_EQ(Samples().size(), 1u);
  engine().SetPaused(false);
  Step(3, 0.2);
  engine().SetPaused(true);
  engine().SetPaused(false);
  EXPECT_EQ(Samples().size(), 2u);
  Step(3, 0.2);
  platform::Object::DestroyImmediate(loop->object());
  EXPECT_EQ(Samples().size(), 3u);
}

TEST_F(SampleLoop, TheSixthDegradedRowStartsATenSecondBurst) {
  StartLoop();
  RunUntil(2.9375, kPoor);
  EXPECT_FALSE(loop->gpuBurstActive()) << "five degraded rows";
  Step(1, kPoor);
  EXPECT_TRUE(loop->gpuBurstActive()) << "the sixth, at 3 s";
  RunUntil(12.9375, kPoor);
  EXPECT_TRUE(loop->gpuBurstActive());
  Step(1, kPoor);
  EXPECT_FALSE(loop->gpuBurstActive()) << "10 s after its start";
  // Degraded all along: the next may start 30 s after the first started, and does at once.
  RunUntil(32.9375, kPoor);
  EXPECT_FALSE(loop->gpuBurstActive());
  Step(1, kPoor);
  EXPECT_TRUE(loop->gpuBurstActive());
}

TEST_F(SampleLoop, AGoodRowInBetweenStartsTheCountAgain) {
  StartLoop();
  RunUntil(2.5, kPoor);   // five degraded rows
  RunUntil(3.0, kGood);   // one good row
  RunUntil(5.9375, kPoor);
  EXPECT_FALSE(loop->gpuBurstActive());
  Step(1, kPoor);
  EXPECT_TRUE(loop->gpuBurstActive()) << "six degraded rows after the good one";
}

TEST_F(SampleLoop, GpuColumnIsTheMeanOfThePlausibleTimesSinceTheLastRow) {
  // One value per capture: the burst's start takes the first, then one per frame.
  std::vector<std::optional<double>> feed = {99, 0, -3, 10000, 12000, 4, 8, 9999.5, 0.5};
  std::size_t next = 0;
  platform::FrameTimings::SetGpuTimer([&]() -> std::optional<double> {
    return next < feed.size() ? feed[next++] : std::nullopt;
  });
  StartLoop();
  RunUntil(4.0, kPoor);
  writer->Flush();
  const auto rows = Samples();
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i][10], "-1.00") << "row " << i << ": before the burst";
  EXPECT_EQ(rows[6][10], "2503.00") << "(4 + 8 + 9999.5 + 0.5) / 4";
  EXPECT_EQ(rows[7][10], "-1.00") << "no value in this row's frames";
}

TEST_F(SampleLoop, AnExistingLogKeepsItsOnlyHeader) {
  fs::create_directories(LogFile().parent_path());
  std::ofstream(LogFile()) << "earlier\n";
  StartLoop();
  Step(3, 0.2);
  writer->Flush();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "earlier");
  EXPECT_EQ(lines[1].rfind("S,", 0), 0u);
}

TEST_F(SampleLoop, NumbersUseADecimalPointWhateverTheLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  std::locale::global(std::locale("de_DE.UTF-8"));
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 0.5);
  const std::string inEffect = text;
  StartLoop();
  Step(3, 0.2);
  writer->Flush();
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(inEffect, "0,5") << "the decimal-comma locale is not in effect";
  const auto rows = Samples();
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 17u);
  EXPECT_EQ(rows[0][1], "600.0");
  EXPECT_EQ(rows[0][5], "200.00");
}

TEST_F(SampleLoop, ALogThatCannotBeWrittenLeavesTheGameRunning) {
  // A file where the folder should be: no log at all.
  std::ofstream(dataDir() / "PerfLogs") << "in the way";
  StartLoop();
  EXPECT_TRUE(writer->FilePath().empty());
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[Perf] cannot create the log folder"));
  Step(20, 0.2);
  fs::remove(dataDir() / "PerfLogs");

  // A folder where the file should be: the rows are dropped, said once.
  engine().Reset();
  fs::create_directories(LogFile());
  StartLoop();
  Step(40, 0.2);
  EXPECT_EQ(log->Count("[Perf] cannot write the log"), 1);
  EXPECT_GT(platform::Time::frameCount(), 39);
}

}  // namespace
