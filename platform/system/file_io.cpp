/*
 * Reads and replaces whole files through POSIX calls and reports failures in the returned result.
 * Reading sizes its buffer from the open descriptor, after checking the limit. Replacing goes
 * through a temporary file, and its steps must keep their order: write, set the mode, flush,
 * close, rename, flush the folder.
 */
#include "platform/system/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
  return what + " '" + path + "': " + std::strerror(err);
}

// A read-only file system counts as a permission refusal too.
bool IsAccessError(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Gives "a" for "a/b", "/" for "/b" and "." for a bare name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, bool createIfMissing) {
  FileReadResult r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (createIfMissing ? O_CREAT : 0), 0644);
  if (fd < 0) {
    r.error = ErrnoText("cannot open", path, errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.error = "not a regular file '" + path + "'";
    ::close(fd);
    return r;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    r.error = "file '" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return r;
  }
  r.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // read may return less than asked, so it repeats until the size seen by fstat is reached; bytes
  // added to the file meanwhile are left out.
  while (done < r.bytes.size()) {
    const ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = ErrnoText("cannot read", path, errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;  // the file shrank while being read
    done += static_cast<std::size_t>(n);
  }
  r.bytes.resize(done);
  ::close(fd);
  r.ok = true;
  return r;
}

FileWriteResult ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  FileWriteResult r;
  std::string temp = path + ".tmp-XXXXXX";
  // mkostemp fills in the XXXXXX inside `temp` itself, so later messages and unlink use the real
  // name.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    r.accessDenied = IsAccessError(errno);
    r.error = ErrnoText("cannot create", temp, errno);
    return r;
  }
  auto fail = [&](const std::string& what) {
    // Saved first, because close and unlink can overwrite errno.
    const int err = errno;
    r.accessDenied = IsAccessError(err);
    r.error = ErrnoText(what, temp, err);
    ::close(fd);
    ::unlink(temp.c_str());
    return r;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write");
    done += static_cast<std::size_t>(n);
  }
  // mkostemp creates the file with mode 0600, and the rename would carry that over to the target.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of");
  // Must come before the rename; otherwise a crash could leave the target's name on incomplete
  // content.
  if (::fsync(fd) != 0) return fail("cannot flush");
  // Handled without fail(), which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int err = errno;
    r.error = ErrnoText("cannot close", temp, err);
    ::unlink(temp.c_str());
    return r;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    r.accessDenied = IsAccessError(err);
    r.error = ErrnoText("cannot replace", path, err);
    ::unlink(temp.c_str());
    return r;
  }
  // The rename itself reaches the disk only with the folder's entry.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new content is already in place, so a failure here still counts as success.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  r.ok = true;
  return r;
}

std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoText("cannot rename", from, errno);
  return {};
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace platform
