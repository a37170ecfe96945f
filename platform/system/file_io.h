// Whole-file reads and crash-safe whole-file replacement for the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct FileReadResult {
  bool ok = false;
  std::vector<std::uint8_t> bytes;
  std::string error;  // when not ok
};

// Reads a whole file of at most maxBytes. With createIfMissing a missing file is created empty
// (and read as empty).
FileReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, bool createIfMissing = false);

struct FileWriteResult {
  bool ok = false;
  bool accessDenied = false;  // the failure was a permission refusal
  std::string error;          // when not ok
};

// Replaces a file whole so that a crash at any moment leaves either the old or the new content:
// a temporary file in the same folder is written, flushed to disk and renamed over the target,
// and the folder entry is flushed too. On failure the target is untouched.
FileWriteResult ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The size of a file, or -1 when it cannot be read.
std::int64_t FileSize(const std::string& path);
// Renames a file; the error text on failure, empty on success.
std::string RenameFile(const std::string& from, const std::string& to);
bool FileExists(const std::string& path);

}  // namespace platform
