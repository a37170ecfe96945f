// A headless frame with a canvas of 200 UI elements (panels with row and column layouts, images
// and labels): at rest, with one label's rectangle resized every frame (its row and the column
// are laid out again), and with a badge beside the column moved every frame (only the badge is).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {

// 20 rows of a label and 9 images, in a column, and a badge beside it: 202 UI elements under
// the canvas.
RectTransform* BuildCanvas(RectTransform** badge = nullptr) {
  Engine::Reset();
  Screen::Reset();
  Object* root = CreateUiObject("Canvas");
  root->AddComponent<Canvas>();
  Object* column = CreateUiObject("Column", root);
  column->AddComponent<VerticalLayout>()->spacing = 4;
  RectTransform* resized = nullptr;
  for (int r = 0; r < 20; ++r) {
    Object* row = CreateUiObject("Row" + std::to_string(r), column);
    row->GetComponent<RectTransform>()->SetSizeDelta({1000, 80});
    row->AddComponent<HorizontalLayout>()->spacing = 2;
    Object* label = CreateUiObject("Label", row);
    label->AddComponent<Text>()->SetText("Row " + std::to_string(r));
    if (!resized) resized = label->GetComponent<RectTransform>();
    for (int i = 0; i < 8; ++i) CreateUiObject("Icon" + std::to_string(i), row)->AddComponent<Image>();
  }
  Object* b = CreateUiObject("Badge", root);
  b->AddComponent<Image>();
  if (badge) *badge = b->GetComponent<RectTransform>();
  Engine::Get().StepFrames(2);
  return resized;
}

void BM_FrameCanvasOf200AtRest(benchmark::State& state) {
  BuildCanvas();
  for (auto _ : state) Engine::Get().StepFrames(1);
  Engine::Reset();
}
BENCHMARK(BM_FrameCanvasOf200AtRest)->Unit(benchmark::kMicrosecond);

// One frame after each change; the change flips between two values.
template <class Change>
void TimeFramesAfter(benchmark::State& state, Change change) {
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    change(flip);
    Engine::Get().StepFrames(1);
  }
  Engine::Reset();
}

void BM_FrameCanvasOf200OneResize(benchmark::State& state) {
  RectTransform* label = BuildCanvas();
  TimeFramesAfter(state, [&](bool flip) { label->SetSizeDelta({flip ? 120.f : 100.f, 60}); });
}
BENCHMARK(BM_FrameCanvasOf200OneResize)->Unit(benchmark::kMicrosecond);

void BM_FrameCanvasOf200OneMovedBesideTheLayout(benchmark::State& state) {
  RectTransform* badge = nullptr;
  BuildCanvas(&badge);
  TimeFramesAfter(state, [&](bool flip) { badge->SetAnchoredPosition({flip ? 10.f : 0.f, 0}); });
}
BENCHMARK(BM_FrameCanvasOf200OneMovedBesideTheLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
