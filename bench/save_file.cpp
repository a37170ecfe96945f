// Writing and reading a rich save root: the stream alone, and the whole file with its flush to
// disk. scripts/bench-save-mono times the same writes with the runtime's own formatter.
#include <benchmark/benchmark.h>

#include "bench/scratch_folder.h"
#include "core/binary_stream.h"
// The scenario the runtime peer builds too, so both sides time the same content.
#include "tests/core/save_dump.h"

namespace {

// This run's own folder, removed when the run ends.
std::string BenchDir() {
  static const ScratchFolder folder;
  return folder.path.string();
}

void BM_WriteRichSaveToMemory(benchmark::State& state) {
  const SaveDataObject save = RichSave();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto w = platform::nrbf::WriteStream(ToStreamGraph(save));
    bytes = w.bytes.size();
    benchmark::DoNotOptimize(w.bytes.data());
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRichSaveToMemory);

void BM_ReadRichSaveFromMemory(benchmark::State& state) {
  const auto w = platform::nrbf::WriteStream(ToStreamGraph(RichSave()));
  for (auto _ : state) {
    const auto r = platform::nrbf::ReadStream(w.bytes);
    SaveDataObject root;
    std::string error;
    benchmark::DoNotOptimize(FromStreamGraph(r.graph, root, error));
  }
}
BENCHMARK(BM_ReadRichSaveFromMemory);

// The file as the game writes it: temporary file, flush to disk, rename.
void BM_WriteRichSaveFile(benchmark::State& state) {
  const SaveDataObject save = RichSave();
  for (auto _ : state) BinaryStream::Save(save, BenchDir(), "Save.dat");
}
BENCHMARK(BM_WriteRichSaveFile)->Unit(benchmark::kMicrosecond);

void BM_ReadRichSaveFile(benchmark::State& state) {
  BinaryStream::Save(RichSave(), BenchDir(), "Save.dat");
  for (auto _ : state) benchmark::DoNotOptimize(BinaryStream::Load<SaveDataObject>(BenchDir(), "Save.dat"));
}
BENCHMARK(BM_ReadRichSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
