#include "platform/system/files.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_io.h"

namespace platform {

namespace {

FileResult FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return FileResult::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileResult::AccessDenied;
    default: return FileResult::Failed;
  }
}

FileResult WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return FileResult::Ok;
}

FileResult WriteWith(const std::filesystem::path& file, std::string_view bytes, int flags, bool sync) {
  int fd = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return FromErrno(errno);
  FileResult r = WriteAll(fd, bytes);
  if (r == FileResult::Ok && sync && ::fsync(fd) != 0) r = FromErrno(errno);
  if (::close(fd) != 0 && r == FileResult::Ok) r = FromErrno(errno);
  return r;
}

}  // namespace

const char* FileResultName(FileResult r) {
  switch (r) {
    case FileResult::Ok: return "ok";
    case FileResult::NotFound: return "not found";
    case FileResult::AccessDenied: return "access denied";
    case FileResult::Failed: return "failed";
  }
  return "failed";
}

FileResult Files::Read(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      bytes.clear();
      return FromErrno(e);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return FileResult::Ok;
}

FileResult Files::Write(const std::filesystem::path& file, std::string_view bytes, bool truncate) {
  return WriteWith(file, bytes, O_WRONLY | O_CREAT | (truncate ? O_TRUNC : 0), false);
}

FileResult Files::Append(const std::filesystem::path& file, std::string_view bytes) {
  return WriteWith(file, bytes, O_WRONLY | O_CREAT | O_APPEND, false);
}

FileResult Files::ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const FileWriteResult r = ReplaceFileAtomically(
      file.string(), std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (r.ok) return FileResult::Ok;
  if (r.accessDenied) return FileResult::AccessDenied;
  return Exists(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path()) ? FileResult::Failed
                                                                                                : FileResult::NotFound;
}

bool Files::Exists(const std::filesystem::path& file) {
  struct stat st;
  return ::stat(file.c_str(), &st) == 0;
}

FileResult Files::CreateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return FileResult::Ok;
  return FromErrno(ec.value());
}

}  // namespace platform
