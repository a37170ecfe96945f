/*
 * Starts an executable with posix_spawn, joined to the parent by up to two pipes: one for stdout
 * and stderr, one for a single byte at the end of the first frame. The constructor does all the
 * setup, and the waiting methods then block on those pipes or on the child's exit. Output from any
 * wait collects in one buffer, so text read by one method is still found by another. A status of
 * -1 means the child has not been reaped, and signalling and cleanup depend on that.
 */
#include "tests/support/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/first_frame_notice.h"

extern char** environ;

namespace testsupport {

namespace {

// The descriptor the first frame's byte comes on in the child.
constexpr int kChildFrameFd = 3;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

GameProcess::GameProcess(const std::string& executable, const std::vector<std::string>& args, Options options) {
  std::vector<std::string> argStrings{executable};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  // These pointers borrow from argStrings, which must not change or go away before the spawn.
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  const std::string frameVariable = std::string(kFirstFrameFdVariable) + "=";
  std::vector<std::string> envStrings;
  // An inherited copy of the variable is dropped, so the child sees it only when this caller asks
  // for the report.
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with(frameVariable)) envStrings.emplace_back(*e);
  if (options.reportFirstFrame) envStrings.push_back(frameVariable + std::to_string(kChildFrameFd));
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int outputPipe[2] = {-1, -1};
  int framePipe[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  bool ok = true;
  if (options.captureOutput) {
    // Close-on-exec keeps the original pipe ends out of the child; the dup2 copies lack that flag
    // and survive.
    ok = ::pipe2(outputPipe, O_CLOEXEC) == 0;
    if (ok) {
      posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
      posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 2);
    }
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (ok && options.reportFirstFrame) {
    ok = ::pipe2(framePipe, O_CLOEXEC) == 0;
    if (ok) posix_spawn_file_actions_adddup2(&actions, framePipe[1], kChildFrameFd);
  }
  if (ok && posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent keeps only the reading ends, so that each reads its end when the child is gone.
  CloseFd(outputPipe[1]);
  CloseFd(framePipe[1]);
  outputFd_ = outputPipe[0];
  frameFd_ = framePipe[0];
  // Without a child both reading ends are closed, so later waits return false at once.
  if (pid_ <= 0) {
    CloseFd(outputFd_);
    CloseFd(frameFd_);
  }
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && status_ == -1) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  CloseFd(outputFd_);
  CloseFd(frameFd_);
}

bool GameProcess::ReadOutput() {
  if (outputFd_ < 0) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    CloseFd(outputFd_);
    return false;
  }
}

bool GameProcess::WaitForLine(std::string_view fragment) {
  // The whole buffer is searched after each read, so a fragment split over two reads is still
  // found.
  while (output_.find(fragment) == std::string::npos)
    if (!ReadOutput()) return false;
  return true;
}

bool GameProcess::WaitForFirstFrame() {
  if (frameFd_ < 0) return false;
  for (;;) {
    pollfd fds[2] = {{frameFd_, POLLIN, 0}, {outputFd_, POLLIN, 0}};
    const int ready = ::poll(fds, outputFd_ >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Output keeps flowing meanwhile, so that a full pipe never holds the child up.
    if (outputFd_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) ReadOutput();
    // A hang-up without a byte makes read return 0, which reports false.
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char byte = 0;
      const ssize_t n = ::read(frameFd_, &byte, 1);
      CloseFd(frameFd_);
      return n == 1;
    }
  }
}

void GameProcess::Signal(int signal) const {
  // A reaped pid may belong to another process, so it is never signalled.
  if (pid_ > 0 && status_ == -1) ::kill(pid_, signal);
}

int GameProcess::Wait() {
  if (pid_ <= 0) return -1;
  if (status_ != -1) return status_;
  // Draining comes first: a child blocked on a full pipe would never exit. The result is the raw
  // wait status, so on Linux exit code 3 gives 768.
  while (ReadOutput()) {
  }
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  return status_;
}

std::string GameExecutable() { return LINKBATTLE_EXE; }

}  // namespace testsupport
