// Network reachability from the machine's interfaces.
#include "platform/net/reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <string>

#include "platform/core/engine.h"

namespace engine {

// Answers reachability questions afresh on each call, by listing the machine's interfaces, with
// nothing cached between calls. CanReach first looks at the address text and accepts a loopback
// host at once; other hosts depend on Status, which needs a usable interface. No packets are sent
// and no names are resolved, so a positive answer doesn't promise that the server responds.
Reachability& Reachability::Current() { return Engine::Current().System<Reachability>(); }

NetworkReachability Reachability::Status() const {
    if (flightMode || !HasNetworkInterface()) return NetworkReachability::NotReachable;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Reachability::CanReach(std::string_view url) const {
    // Tested before the loopback shortcut, since flight mode must cut off local servers too.
    if (flightMode) return false;
    return IsLoopbackAddress(url) || Status() != NetworkReachability::NotReachable;
}

bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An entry may carry no address at all, so the null test has to come before the family is
        // read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            found = (ntohl(address->sin_addr.s_addr) >> 24) != 127;
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            found = !IN6_IS_ADDR_LOOPBACK(&address->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}

bool IsLoopbackAddress(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view rest = url.substr(scheme + 3);
    // Without a path, query or fragment the search yields npos, and substr then keeps the whole
    // rest.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string host;
    // IPv6 hosts contain colons themselves, so the brackets mark their end instead of the first
    // colon.
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(rest.substr(1, close - 1));
    } else {
        host = std::string(rest.substr(0, rest.find(':')));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost") return true;
    in_addr v4{};
    // Text that parses as IPv4 is decided here; any other name falls through to the IPv6 parse,
    // which fails for ordinary host names.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace engine
