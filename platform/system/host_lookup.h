// Host-name lookup: the first IPv4 address a name resolves to. Blocks while the resolver works,
// so callers run it on a worker task.
#pragma once

#include <string_view>

#include "platform/system/ipv4_endpoint.h"
#include "platform/system/net_result.h"

namespace platform {

struct HostLookupResult {
  NetResult result;      ///< HostNotFound or NoIpv4Address when nothing usable came back
  Ipv4Address address;   ///< the first IPv4 address of the answer, when ok
};

HostLookupResult LookupHostIpv4(std::string_view hostName);

}  // namespace platform
