/*
 * Runs chronyd as a child process and proves it is up by asking it for the time over UDP. Start
 * prepares a folder, then launches and polls on a newly picked port for each attempt. A positive
 * pid_ means a child that still has to be reaped, so every path that reaps it sets pid_ back to
 * -1. The destructor stops the child before deleting the folder it writes to.
 */
#include "tests/support/chrony_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system/udp_client.h"

namespace testsupport {

namespace {

// A port that was free a moment ago: bound to 0 by the kernel, then given back.
std::uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  // Still 0 when the bind or the look-up failed, which Launch reports as an error.
  return port;
}

}  // namespace

ChronyServer::~ChronyServer() {
  Stop();
  std::error_code ec;
  // The error_code overload keeps a failed delete from throwing out of the destructor.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool ChronyServer::Start(std::chrono::milliseconds timeout) {
  if (::access(kBinary, X_OK) != 0) {
    error_ = std::string(kBinary) + " is missing: scripts/setup unpacks it";
    return false;
  }
  if (::geteuid() != 0) {
    error_ = "chronyd needs root to serve NTP";
    return false;
  }
  if (folder_.empty()) {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "lb_chrony_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error_ = "cannot make a temp folder for chronyd";
      return false;
    }
    folder_ = pattern;
    // chronyd drops root for its own user, which still writes its drift and pid files here.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
  }
  // Another process may take the port between the probe and chronyd's bind: try a few.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A failed Launch ends Start at once; only a child that exits or stays silent leads to another
    // attempt.
    if (!Launch()) return false;
    // Counted afresh for each attempt, so three silent ones at the default ten seconds take at
    // least 30.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // With WNOHANG this returns 0 while the child runs, and its pid once it has ended and been
      // reaped.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "chronyd exited at start:\n" + LogText();
        break;
      }
      if (Answers()) return true;
    }
    // Still positive only when the deadline passed, as the exit branch above sets -1.
    if (pid_ > 0) {
      Stop();
      error_ = "chronyd did not answer within the time-out:\n" + LogText();
    }
  }
  return false;
}

bool ChronyServer::Launch() {
  port_ = FreeUdpPort();
  if (port_ == 0) {
    error_ = "no free UDP port on 127.0.0.1";
    return false;
  }
  const std::string config = (folder_ / "chrony.conf").string();
  {
    // The inner scope closes the stream, which flushes the file before chronyd is launched to read
    // it.
    std::ofstream out(config);
    // The local line lets chronyd serve its own clock with no upstream source configured.
    out << "port " << port_ << "\n"
        << "bindaddress 127.0.0.1\n"
        << "local stratum 8\n"
        << "allow 127.0.0.1\n"
        << "cmdport 0\n"
        << "bindcmdaddress /\n"
        << "driftfile " << (folder_ / "chrony.drift").string() << "\n"
        << "pidfile " << (folder_ / "chronyd.pid").string() << "\n";
    if (!out) {
      error_ = "cannot write " + config;
      return false;
    }
  }
  const std::string log = (folder_ / "chronyd.log").string();
  // Everything the child needs is made before fork: after it, only exec-safe calls.
  // No package made chronyd's own user here: it drops root for nobody instead.
  std::vector<std::string> args = {kBinary, "-d", "-x", "-u", "nobody", "-f", config};
  // These pointers lead into the strings of args, which must stay unchanged until execv; the
  // closing null marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    error_ = "fork failed";
    return false;
  }
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no server behind
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that case.
    if (::getppid() != parent) ::_exit(127);
    // Appending keeps the output of earlier attempts, so LogText covers them all.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, STDOUT_FILENO);
      ::dup2(fd, STDERR_FILENO);
    }
    ::execv(kBinary, argv.data());
    ::_exit(127);
  }
  // The -d option keeps chronyd in the foreground, so this pid is the server's own.
  pid_ = pid;
  return true;
}

bool ChronyServer::Answers() {
  platform::UdpClient client(std::chrono::milliseconds(200));
  std::array<std::uint8_t, 48> request{};
  // In bits 00 011 011: leap indicator 0, NTP version 3, mode 3 for a client.
  request[0] = 0x1B;
  if (!client.Connect({platform::Ipv4Address::Loopback(), port_}).ok() || !client.Send(request).ok()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
  }
  const auto reply = client.Receive(512);
  if (!reply.result.ok()) {
    // A refused port answers at once; do not spin on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
  }
  // The low three bits are the mode: a first byte of 0x1C gives 4, a server's reply.
  return reply.bytes.size() >= 48 && (reply.bytes[0] & 0x7) == 4;
}

void ChronyServer::Stop() {
  // Makes a second Stop harmless, and keeps kill from getting -1, which would signal every process
  // it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  // Zero means still running; after three seconds SIGKILL ends a child that ignored SIGTERM, and
  // the blocking wait reaps it.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

std::string ChronyServer::LogText() const {
  std::ifstream in(folder_ / "chronyd.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
