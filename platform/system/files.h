// Plain files: read whole, write (open or create), append, replace atomically, and the small
// folder chores around them. Every call comes back with a FileStatus that tells "access denied",
// a missing file and a file that is not a regular one apart from the rest, with the system's
// reason. No call ever blocks on a named pipe or a device: those are refused as not regular.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class FileResult {
  Ok,
  NotFound,      // the file (or a folder on its way) doesn't exist
  AccessDenied,  // permissions, a read-only file system
  NotRegular,    // a folder, a named pipe, a device... where a plain file was expected
  TooLarge,      // larger than the caller's limit
  Failed,        // anything else (disk full, an I/O error...)
};

const char* FileResultName(FileResult r);

// What a call did; `reason` says why it failed ("cannot open '/data/Save.dat': Permission denied").
struct FileStatus {
  FileResult result = FileResult::Ok;
  std::string reason;  // empty when ok

  bool ok() const { return result == FileResult::Ok; }
  bool operator==(FileResult r) const { return result == r; }
};

struct FileReadOptions {
  // A larger file is refused (TooLarge) before it is read.
  std::size_t maxBytes = std::size_t{256} << 20;
  // A missing file is created empty (and read as empty).
  bool createIfMissing = false;
};

class Files {
 public:
  static FileStatus Read(const std::filesystem::path& file, std::string& bytes, FileReadOptions options = {});
  // Opens the file, creating it if missing, and writes `bytes` from its start. With `truncate`
  // the old content is dropped; without it a longer old content keeps its tail.
  static FileStatus Write(const std::filesystem::path& file, std::string_view bytes, bool truncate = true);
  // Adds `bytes` at the end, creating the file if missing.
  static FileStatus Append(const std::filesystem::path& file, std::string_view bytes);
  // Writes a temporary file beside it ("<name>.tmp-XXXXXX"), flushes it to disk and renames it
  // over `file`: a crash leaves the old content or the new one, never a mix. A target that is
  // not a regular file is left as it is (NotRegular), and so is one that holds `bytes` already.
  static FileStatus ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes);
  // Removes the temporary files that an interrupted ReplaceAtomically of `file` left beside it,
  // and nothing else. Returns how many were removed.
  static int RemoveLeftoverTemporaries(const std::filesystem::path& file);
  // Ok for a regular file, NotFound, NotRegular, or why it can't be looked at.
  static FileStatus Kind(const std::filesystem::path& file);
  static bool Exists(const std::filesystem::path& file);
  // The size of a file, or -1 when it can't be looked at.
  static std::int64_t Size(const std::filesystem::path& file);
  static FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // Creates the folder and its parents; Ok when it already exists.
  static FileStatus CreateFolder(const std::filesystem::path& folder);
};

}  // namespace platform
