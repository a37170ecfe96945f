// Plain files: read whole, write (open or create), append, and replace atomically. Failures
// come back as a FileResult that tells "access denied" apart from a missing file and the rest.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class FileResult {
  Ok,
  NotFound,      // the file (or a folder on its way) doesn't exist
  AccessDenied,  // permissions, a read-only file system
  Failed,        // anything else (disk full, a folder where a file was expected...)
};

const char* FileResultName(FileResult r);

class Files {
 public:
  static FileResult Read(const std::filesystem::path& file, std::string& bytes);
  // Opens the file, creating it if missing, and writes `bytes` from its start. With `truncate`
  // the old content is dropped; without it a longer old content keeps its tail.
  static FileResult Write(const std::filesystem::path& file, std::string_view bytes, bool truncate = true);
  // Adds `bytes` at the end, creating the file if missing.
  static FileResult Append(const std::filesystem::path& file, std::string_view bytes);
  // Writes a temporary file beside it, flushes it to disk and renames it over `file`: a crash
  // leaves the old content or the new one, never a mix.
  static FileResult ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes);
  static bool Exists(const std::filesystem::path& file);
  // Creates the folder and its parents; Ok when it already exists.
  static FileResult CreateFolder(const std::filesystem::path& folder);
};

}  // namespace platform
