// Profiler counters fed by the frame loop and the renderer, their recorders, and frame timings.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/profiler.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_system.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// The cases together show that an item is compared with the one just before it, not with the whole
// list. The fourth case ends on the same plain canvas rectangle it held two items earlier, and
// that return still counts: 5 items give 5 batches and 5 state changes.
TEST(RenderStats, CountsWhatTheRendererDraws) {
  auto item = [](DrawKind kind, DrawPass pass, int view = -1) {
    DrawItem i;
    i.kind = kind;
    i.pass = pass;
    i.view = view;
    return i;
  };
  DrawItem clipped = item(DrawKind::Rect, DrawPass::Canvas);
  // Differs from the plain canvas rectangle in its clip alone, so in the fourth case the steps
  // into it and out of it can only be counted because of the clip.
  clipped.hasClip = true;
  clipped.clipMax = {10, 10};
  // pictureB is copied before either path is set, so the two items differ in nothing but the
  // picture. That is why the last case expects a second batch but still one state.
  DrawItem pictureA = item(DrawKind::Image, DrawPass::Canvas), pictureB = pictureA;
  pictureA.imagePath = "a.png";
  pictureB.imagePath = "b.png";
  struct Case {
    const char* name;
    std::vector<DrawItem> items;
    RenderStats want;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0}},
      {"alike items are one batch", {item(DrawKind::Rect, DrawPass::World, 0), item(DrawKind::Rect, DrawPass::World, 0)}, {2, 1, 1}},
      {"another kind is another batch, same state",
       {item(DrawKind::Rect, DrawPass::World, 0), item(DrawKind::Circle, DrawPass::World, 0)}, {2, 2, 1}},
      {"another camera view, pass or clip changes the state",
       {item(DrawKind::Rect, DrawPass::World, 0), item(DrawKind::Rect, DrawPass::World, 1),
        item(DrawKind::Rect, DrawPass::Canvas), clipped, item(DrawKind::Rect, DrawPass::Canvas)},
       {5, 5, 5}},
      {"another picture is another batch", {pictureA, pictureA, pictureB}, {3, 2, 1}},
  };
  for (const auto& c : cases) {
    DrawList list;
    list.items = c.items;
    const RenderStats got = CountRenderStats(list);
    EXPECT_EQ(got.drawCalls, c.want.drawCalls) << c.name;
    EXPECT_EQ(got.batches, c.want.batches) << c.name;
    EXPECT_EQ(got.setPassCalls, c.want.setPassCalls) << c.name;
  }
}

class Profiler : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    RenderSystem::Install();
  }
};

TEST_F(Profiler, RecordersKeepTheLatestValuesOfTheFrameLoopsCounters) {
  std::int64_t now = 0;
  Counters::SetCpuClock([&now] { return now += 1500; });  // every reading 1.5 us later
  // A capacity of 2 is less than the three frames stepped below, so Count stops at 2, while the
  // recorder with room for 15 reports all 3.
  auto cpu = CounterRecorder::Start(CounterCategory::Render, counter_names::kCpuMainThreadFrameTime, 2);
  auto draws = CounterRecorder::Start(CounterCategory::Render, counter_names::kDrawCalls, 15);
  ASSERT_TRUE(cpu.Valid() && draws.Valid());
  EXPECT_EQ(cpu.LastValue(), 0) << "nothing recorded yet";
  Step(3);
  EXPECT_EQ(cpu.LastValue(), 1500) << "one reading at the start of the frame, one at its end";
  EXPECT_EQ(cpu.Count(), 2) << "at most the capacity";
  EXPECT_EQ(draws.LastValue(), 0) << "an empty frame draws nothing";
  EXPECT_EQ(draws.Count(), 3);
  cpu.Dispose();
  EXPECT_FALSE(cpu.Valid());
}

TEST_F(Profiler, ACounterNobodyProvidesCannotBeStarted) {
  for (auto [category, name] : {std::pair{CounterCategory::Memory, "GC Allocated In Frame"},
                                std::pair{CounterCategory::Render, "GPU Frame Time"}}) {
    // A counter without a provider gives back a recorder that is not valid; the caller has to ask
    // Valid() before reading.
    EXPECT_FALSE(CounterRecorder::Start(category, name, 15).Valid()) << name;
  }
  EXPECT_EQ(Counters::CollectionCount(0), 0);
}

TEST_F(Profiler, FrameTimingsNeedAGpuTimer) {
  FrameTiming t;
  FrameTimings::Capture();
  EXPECT_FALSE(FrameTimings::Latest(t)) << "no timer: nothing captured";
  // One entry for each capture made after the timer is set. The capture above ran without a timer
  // and used none, so the two below read 4.5 and then nothing; a third would index past the end.
  std::vector<std::optional<double>> feed = {4.5, std::nullopt};
  std::size_t next = 0;
  FrameTimings::SetGpuTimer([&] { return feed[next++]; });
  FrameTimings::Capture();
  ASSERT_TRUE(FrameTimings::Latest(t));
  EXPECT_EQ(t.gpuFrameTimeMs, 4.5);
  // An empty reading also hides the earlier 4.5: Latest answers false instead of repeating an old
  // timing.
  FrameTimings::Capture();
  EXPECT_FALSE(FrameTimings::Latest(t)) << "the timer knew nothing this time";
}

}  // namespace
