// The game's executable run as a child process, for the checks that need a whole process (how
// long start-up takes, how the game quits): its output comes through a pipe, and it can be asked
// to report the end of its first frame (app/first_frame_notice.h). Nothing here sleeps: every wait
// blocks on the child's pipes or its exit.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class GameProcess {
 public:
  struct Options {
    bool captureOutput = true;     ///< read stdout and stderr (else they go to /dev/null)
    bool reportFirstFrame = false;  ///< ask for the byte at the end of the first frame
  };

  // Starts `executable` with `args`; started() says whether it ran.
  GameProcess(const std::string& executable, const std::vector<std::string>& args, Options options);
  GameProcess(const std::string& executable, const std::vector<std::string>& args)
      : GameProcess(executable, args, Options{}) {}
  // A child still running is killed and reaped.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Blocks until the output (read so far or to come) holds `fragment`; false when it ends first.
  bool WaitForLine(std::string_view fragment);
  // Blocks until the first frame has ended; false when the process ended before.
  bool WaitForFirstFrame();
  void Signal(int signal) const;
  // Reads the output to its end and reaps the child: its wait status (-1 when not started).
  int Wait();

  // Everything read from the output so far.
  const std::string& output() const { return output_; }

 private:
  // Reads what the output pipe holds now (blocking until something comes): false at its end.
  bool ReadOutput();

  pid_t pid_ = -1;
  int outputFd_ = -1;
  int frameFd_ = -1;
  int status_ = -1;
  std::string output_;
};

// The game's executable in the build tree.
std::string GameExecutable();

}  // namespace testsupport
