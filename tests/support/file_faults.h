// File faults on demand: permissions that hold even for root, and a write killed half-way.
#pragma once

#include <cstddef>
#include <functional>

namespace testsupport {

// While alive, file permissions apply to the calling thread even when the tests run as root:
// the thread gives up its power to override them, and takes it back at the end of the scope.
class PermissionsApply {
 public:
  PermissionsApply();
  ~PermissionsApply();
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  bool dropped_ = false;
};

// Runs `write` in a child process whose files may not grow beyond `maxFileBytes`, so the kernel
// kills it in the middle of the first longer write. Returns the signal that ended the child
// (SIGXFSZ when the write was cut), 0 when it ended by itself.
int KillMidWrite(const std::function<void()>& write, std::size_t maxFileBytes);

}  // namespace testsupport
