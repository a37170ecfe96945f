#include "platform/system/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and counts as
// not found.
FileResult FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return FileResult::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileResult::AccessDenied;
    case EISDIR:
    case ENXIO:  // a named pipe with no reader, opened without blocking
    case ENODEV: return FileResult::NotRegular;
    default: return FileResult::Failed;
  }
}

FileStatus Fail(const char* what, const std::filesystem::path& file, int err) {
  return {FromErrno(err), std::string(what) + " '" + file.string() + "': " + std::strerror(err)};
}

FileStatus NotRegular(const std::filesystem::path& file) {
  return {FileResult::NotRegular, "'" + file.string() + "' is not a regular file"};
}

// Opens without ever waiting on a named pipe or a device, then refuses anything but a plain file.
int OpenRegular(const std::filesystem::path& file, int flags, FileStatus& status) {
  // O_NOCTTY keeps an opened terminal from becoming the process's controlling one. The mode 0644
  // matters only when `flags` holds O_CREAT and the file is new.
  const int fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    status = Fail("cannot open", file, errno);
    return -1;
  }
  // Asked of the open descriptor, not the path, so the answer is about the very file the caller
  // will use, even if the path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    status = Fail("cannot look at", file, errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    status = NotRegular(file);
    ::close(fd);
    return -1;
  }
  return fd;
}

// write may take only part of the bytes, so `p` and `left` move on by what it took. Empty input
// succeeds without a call; after a failure the part already written stays in the file.
FileStatus WriteAll(int fd, const std::filesystem::path& file, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot write", file, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return {};
}

FileStatus WriteWith(const std::filesystem::path& file, std::string_view bytes, int flags) {
  FileStatus status;
  // Truncating at open would cut a file we then refuse; cut it once it is known to be plain.
  const int fd = OpenRegular(file, (flags & ~O_TRUNC) | O_WRONLY | O_CREAT, status);
  if (fd < 0) return status;
  if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) status = Fail("cannot truncate", file, errno);
  if (status.ok()) status = WriteAll(fd, file, bytes);
  // The descriptor is closed whatever happened before, but a close error does not hide an earlier
  // one.
  if (::close(fd) != 0 && status.ok()) status = Fail("cannot close", file, errno);
  return status;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // mkostemp's XXXXXX

// For the target "save.dat", a match is 8 + 5 + 6 = 19 characters long, such as
// "save.dat.tmp-a1B2c3". The exact length and the alphanumeric ending keep similarly named files
// from being deleted.
bool IsTemporaryOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kTempMark.size() + kTempSuffix) return false;
  if (name.compare(0, target.size(), target) != 0) return false;
  if (name.compare(target.size(), kTempMark.size(), kTempMark) != 0) return false;
  for (std::size_t i = name.size() - kTempSuffix; i < name.size(); ++i) {
    // isalnum is undefined for negative char values, hence the unsigned char.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) return false;
  }
  return true;
}

}  // namespace

const char* FileResultName(FileResult r) {
  switch (r) {
    case FileResult::Ok: return "ok";
    case FileResult::NotFound: return "not found";
    case FileResult::AccessDenied: return "access denied";
    case FileResult::NotRegular: return "not a regular file";
    case FileResult::TooLarge: return "too large";
    case FileResult::Failed: return "failed";
  }
  // Reached only by a value outside the enum.
  return "failed";
}

// Gives the whole content or, on failure, empty `bytes`. The limit is tested twice: on the size at
// opening, then before each append, so `bytes` never grows past maxBytes.
FileStatus Files::Read(const std::filesystem::path& file, std::string& bytes, FileReadOptions options) {
  bytes.clear();
  FileStatus status;
  const int fd = OpenRegular(file, O_RDONLY | (options.createIfMissing ? O_CREAT : 0), status);
  if (fd < 0) return status;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > options.maxBytes) {
    ::close(fd);
    return {FileResult::TooLarge,
            "'" + file.string() + "' is larger than " + std::to_string(options.maxBytes) + " bytes"};
  }
  // The size only saves reallocations; the loop reads to the end of the file, so growth within the
  // limit is included.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = Fail("cannot read", file, errno);
      bytes.clear();
      break;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > options.maxBytes) {  // it grew while being read
      status = {FileResult::TooLarge, "'" + file.string() + "' is larger than " + std::to_string(options.maxBytes) + " bytes"};
      bytes.clear();
      break;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return status;
}

FileStatus Files::Write(const std::filesystem::path& file, std::string_view bytes, bool truncate) {
  // Without `truncate` the bytes overwrite from the start and a longer file keeps its tail: "XY"
  // over "abcd" gives "XYcd".
  return WriteWith(file, bytes, truncate ? O_TRUNC : 0);
}

FileStatus Files::Append(const std::filesystem::path& file, std::string_view bytes) {
  // O_APPEND puts each write at the file's current end, even when another writer has extended it
  // since the open.
  return WriteWith(file, bytes, O_APPEND);
}

namespace {

// Whether the regular file already holds exactly `bytes` (false on any doubt).
bool HoldsExactly(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == bytes.size();
  char buf[16384];
  for (std::size_t at = 0; same && at < bytes.size();) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, bytes.size() - at));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      same = false;
      break;
    }
    same = std::memcmp(buf, bytes.data() + at, static_cast<std::size_t>(n)) == 0;
    at += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same;
}

}  // namespace

FileStatus Files::ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes) {
  if (FileStatus kind = Kind(file); kind.result == FileResult::NotRegular) return kind;
  // A file that holds these bytes already stays as it is: writing it again would change nothing
  // and cost two flushes to the disk.
  if (HoldsExactly(file, bytes)) return {};
  std::string temp = file.string() + std::string(kTempMark) + std::string(kTempSuffix, 'X');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail("cannot create", temp, errno);
  auto fail = [&](const char* what) {
    FileStatus s = Fail(what, temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return s;
  };
  if (FileStatus s = WriteAll(fd, temp, bytes); !s.ok()) {
    ::close(fd);
    ::unlink(temp.c_str());
    return s;
  }
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of");
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    FileStatus s = Fail("cannot close", temp, errno);
    ::unlink(temp.c_str());
    return s;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    FileStatus s = Fail("cannot replace", file, errno);
    ::unlink(temp.c_str());
    return s;
  }
  // The rename itself reaches the disk only with the folder's entry.
  const int dir = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// Must not run while ReplaceAtomically works on the same file: the temporary in use matches the
// pattern too and would be deleted.
int Files::RemoveLeftoverTemporaries(const std::filesystem::path& file) {
  const std::string target = file.filename().string();
  std::error_code ec;
  int removed = 0;
  // Errors land in `ec` and end the loop without throwing, so an absent folder gives 0.
  for (auto it = std::filesystem::directory_iterator(FolderOf(file), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!IsTemporaryOf(it->path().filename().string(), target)) continue;
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

FileStatus Files::Kind(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return Fail("cannot look at", file, errno);
  if (!S_ISREG(st.st_mode)) return NotRegular(file);
  return {};
}

// True for folders and devices as well; false also when stat fails for another reason, such as a
// parent folder that may not be searched.
bool Files::Exists(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0;
}

std::int64_t Files::Size(const std::filesystem::path& file) {
  struct stat st {};
  // -1 keeps a failure apart from an empty file, whose size is 0.
  if (::stat(file.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

FileStatus Files::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // An existing file at `to` is replaced, and a move to another file system fails.
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail("cannot rename", from, errno);
  return {};
}

FileStatus Files::CreateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Creates missing parents too; a folder that already exists is no error.
  std::filesystem::create_directories(folder, ec);
  if (!ec) return {};
  // On POSIX systems the code in `ec` is an errno number, so FromErrno can sort it.
  return {FromErrno(ec.value()), "cannot create the folder '" + folder.string() + "': " + ec.message()};
}

}  // namespace platform
