// Writing and reading a rich save root: the stream alone in memory, and the whole file. The file
// write is the game's: a temporary file flushed to disk, renamed over the save and the folder
// flushed. Reads are timed warm (the file in the page cache, as right after a write) and cold
// (evicted from the cache before each read, as at a first start). Every benchmark stops with an
// error when a write or read fails. scripts/bench-save-mono times the same work with the
// runtime's own formatter.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/scratch_folder.h"
#include "core/binary_stream.h"
#include "platform/system/files.h"
// The scenario the runtime peer builds too, so both sides time the same content.
#include "tests/core/save_dump.h"

namespace {

std::string_view Bytes(const std::vector<std::uint8_t>& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

void BM_WriteRichSaveToMemory(benchmark::State& state) {
  const SaveDataObject save = RichSave();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto w = platform::nrbf::WriteStream(ToStreamGraph(save));
    if (!w.ok) return state.SkipWithError(w.error.c_str());
    bytes = w.bytes.size();
    benchmark::DoNotOptimize(w.bytes.data());
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRichSaveToMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadRichSaveFromMemory(benchmark::State& state) {
  const auto w = platform::nrbf::WriteStream(ToStreamGraph(RichSave()));
  for (auto _ : state) {
    const auto r = platform::nrbf::ReadStream(w.bytes);
    SaveDataObject root;
    std::string error;
    if (!r.ok || !FromStreamGraph(r.graph, root, error)) return state.SkipWithError("the stream did not read back");
    benchmark::DoNotOptimize(root.gold);
  }
}
BENCHMARK(BM_ReadRichSaveFromMemory)->Unit(benchmark::kMicrosecond);

// The file as the game writes it, flushed to disk each time: mostly the disk's flush.
void BM_WriteRichSaveFileFlushed(benchmark::State& state) {
  ScratchFolder folder;
  const std::string path = (folder.path / "Save.dat").string();
  const SaveDataObject save = RichSave();
  for (auto _ : state) {
    const auto w = platform::nrbf::WriteStream(ToStreamGraph(save));
    const auto written = platform::Files::ReplaceAtomically(path, Bytes(w.bytes));
    if (!w.ok || !written.ok()) return state.SkipWithError(("the save was not written: " + written.reason).c_str());
  }
}
BENCHMARK(BM_WriteRichSaveFileFlushed)->Unit(benchmark::kMicrosecond);

// A save file in its own folder, for the reads.
class SavedFile {
 public:
  SavedFile() {
    const auto w = platform::nrbf::WriteStream(ToStreamGraph(RichSave()));
    ok_ = w.ok && platform::Files::ReplaceAtomically(path(), Bytes(w.bytes)).ok();
  }
  bool ok() const { return ok_; }
  std::string dir() const { return folder_.path.string(); }
  std::string path() const { return (folder_.path / "Save.dat").string(); }
  // Asks the kernel to drop the file's pages from the cache (clean pages go; it is advice).
  void Evict() const {
    const int fd = ::open(path().c_str(), O_RDONLY);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }

 private:
  ScratchFolder folder_;
  bool ok_ = false;
};

void ReadSaveFile(benchmark::State& state, bool cold) {
  SavedFile file;
  if (!file.ok()) return state.SkipWithError("the save file was not written");
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      file.Evict();
      state.ResumeTiming();
    }
    if (!BinaryStream::Load<SaveDataObject>(file.dir(), "Save.dat")) return state.SkipWithError("the save did not load");
  }
}

void BM_ReadRichSaveFileWarm(benchmark::State& state) { ReadSaveFile(state, false); }
BENCHMARK(BM_ReadRichSaveFileWarm)->Unit(benchmark::kMicrosecond);

void BM_ReadRichSaveFileCold(benchmark::State& state) { ReadSaveFile(state, true); }
BENCHMARK(BM_ReadRichSaveFileCold)->Unit(benchmark::kMicrosecond);

}  // namespace
