// A real NTP server for tests: chronyd serving its local clock on 127.0.0.1 (a free port), with
// its own config, drift and pid files in a temp folder and no control of the system clock. Start
// waits until it answers; the destructor stops it. Needs root and the chronyd that scripts/setup
// unpacks into its cache (never the machine's own time service).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

class ChronyServer {
 public:
  static constexpr const char* kBinary = LINKBATTLE_CHRONYD;

  ChronyServer() = default;
  ~ChronyServer();
  ChronyServer(const ChronyServer&) = delete;
  ChronyServer& operator=(const ChronyServer&) = delete;

  // Starts the server and waits (at most `timeout`) for its first answer. False with error() set
  // when chronyd is missing, we are not root, or it does not come up.
  bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void Stop();

  std::uint16_t port() const { return port_; }
  const std::string& error() const { return error_; }
  // What chronyd wrote to its log so far.
  std::string LogText() const;

 private:
  bool Launch();
  bool Answers();

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string error_;
};

}  // namespace testsupport
