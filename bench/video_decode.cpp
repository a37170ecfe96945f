// Decoding the skill previews: one clip's next frame (decode and RGBA picture), round its loop,
// and loading a clip from its file (the skill screen loads every clip once at set-up).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/resources.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_decoder.h"

using namespace platform;

namespace {

void BM_NextPreviewFrame(benchmark::State& state) {
  std::string error;
  auto clip = VideoClip::Open(Resources::Root() / "Video/Skill14.ogv", error);
  if (!clip) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto decoder = VideoDecoder::Open(clip, error);
  if (!decoder) return state.SkipWithError(error.c_str());
  PixelImage picture;
  std::int32_t next = 0;
  for (auto _ : state) {
    if (!decoder->DecodeTo(next, picture, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(picture.rgba.data());
    next = (next + 1) % clip->frameCount();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextPreviewFrame);

void BM_LoadPreviewClip(benchmark::State& state) {
  const auto file = Resources::Root() / "Video/Skill14.ogv";
  std::string error;
  for (auto _ : state) {
    auto clip = VideoClip::Open(file, error);
    if (!clip) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(clip.get());
  }
}
BENCHMARK(BM_LoadPreviewClip);

}  // namespace
