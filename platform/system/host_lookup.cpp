/*
 * Resolves a name through the system resolver and turns the answer into a result value, with
 * resolver failures mapped to a status plus the resolver's own text.
 */
#include "platform/system/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <string>

namespace platform {

HostLookupResult LookupHostIpv4(std::string_view hostName) {
  const std::string name(hostName);
  if (name.empty()) return {NetResult::Error(NetStatus::HostNotFound, "empty host name"), {}};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // One socket type keeps the resolver from repeating each address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* answer = nullptr;
  const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &answer);
  if (rc != 0) {
    // These two codes mean the name exists without an IPv4 address; other failures, temporary ones
    // included, become HostNotFound.
    const NetStatus status = (rc == EAI_ADDRFAMILY || rc == EAI_NODATA) ? NetStatus::NoIpv4Address
                                                                         : NetStatus::HostNotFound;
    return {NetResult::Error(status, name + ": " + gai_strerror(rc)), {}};
  }
  HostLookupResult out{NetResult::Error(NetStatus::NoIpv4Address, name + ": no IPv4 address"), {}};
  for (const addrinfo* a = answer; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addr) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      // The address arrives in network order: bytes 127, 0, 0, 1 become 0x7F000001.
      out = {NetResult::Ok(), Ipv4Address{ntohl(in->sin_addr.s_addr)}};
      break;
    }
  }
  freeaddrinfo(answer);
  return out;
}

}  // namespace platform
