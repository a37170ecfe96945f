/*
 * Gets genuine file errors from the kernel: a scope object switches off root's permission
 * overrides, and a forked child writes under a file-size limit.
 */
#include "tests/support/file_faults.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Root passes file permissions through these two; capabilities are per thread.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool SetEffective(bool keep) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  // Dropping leaves the permitted set alone, so the bits can be raised again, but never beyond
  // what is permitted.
  if (keep) data[0].effective |= kOverrides & data[0].permitted;
  else data[0].effective &= ~kOverrides;
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// Stays false without root or when the drop failed, and the destructor then changes nothing.
PermissionsApply::PermissionsApply() { dropped_ = ::geteuid() == 0 && SetEffective(false); }

PermissionsApply::~PermissionsApply() {
  if (dropped_) SetEffective(true);
}

int KillMidWrite(const std::function<void()>& write, std::size_t maxFileBytes) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const rlimit limit{maxFileBytes, maxFileBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Runs on the child's copy of memory, so variables it changes stay unchanged in the parent.
    write();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace testsupport
