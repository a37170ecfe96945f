// The frame-time window and its statistics.
#include <gtest/gtest.h>

#include <vector>

#include "perf/perf_sampler.h"
#include "platform/core/time.h"
#include "tests/support/headless_world.h"

using Velmora::Perf::PerfSampler;
using Velmora::Perf::PerfWindowStats;

namespace {

class Sampler : public testsupport::HeadlessWorld {
 protected:
  // Steps one frame per duration and adds it, as the sampling loop does.
  PerfWindowStats Feed(PerfSampler& s, const std::vector<double>& frames) {
    for (double dt : frames) {
      Step(1, dt);
      s.AddFrame(platform::Time::unscaledDeltaTime());
    }
    return s.ComputeStats();
  }
};

TEST_F(Sampler, StatsOfTheWindow) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    double window;
    float fps, avgMs, p95Ms, maxMs;
  };
  std::vector<double> slowOne(19, 0.020);
  slowOne.insert(slowOne.begin() + 7, 0.100);
  const Case cases[] = {
      {"20 frames of 25 ms", std::vector<double>(20, 0.025), 0.5, 40, 25, 25, 25},
      {"one frame of 100 ms among 19 of 20 ms", slowOne, 1.0, 1 / 0.024f, 24, 20, 100},
      {"frames older than the window drop out", {0.1, 0.1, 0.1, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05},
       0.52, 20, 50, 50, 50},
      {"a window below 0.1 s is 0.1 s", {0.2, 0.04, 0.04}, 0.01, 3 / 0.28f, 280 / 3.0f, 200, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine().Reset();
    PerfSampler s(c.window);
    const PerfWindowStats st = Feed(s, c.frames);
    EXPECT_NEAR(st.fpsWin, c.fps, 1e-3);
    EXPECT_NEAR(st.dtAvgMs, c.avgMs, 1e-3);
    EXPECT_NEAR(st.dtP95Ms, c.p95Ms, 1e-3);
    EXPECT_NEAR(st.dtMaxMs, c.maxMs, 1e-3);
  }
}

TEST_F(Sampler, AnEmptyWindowReadsAsZeros) {
  PerfSampler s(0.5);
  const PerfWindowStats st = s.ComputeStats();
  EXPECT_EQ(st.fpsWin, 0);
  EXPECT_EQ(st.dtP95Ms, 0);
  // A frame of no time (a negative one counts as none) gives no rate rather than an infinite one.
  Step(1, 0.0);
  s.AddFrame(-0.5f);
  EXPECT_EQ(s.ComputeStats().fpsWin, 0);
  EXPECT_EQ(s.ComputeStats().dtMaxMs, 0);
}

}  // namespace
