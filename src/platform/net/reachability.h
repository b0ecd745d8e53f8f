// Whether the network can be reached. On the desktop the machine's interfaces tell: the network
// is reachable when an interface is up with an address beyond loopback. A server on this
// machine (a loopback address, or "localhost") can always be reached, so a local server works
// on a machine without a network. Flight mode, for tests, makes nothing reachable.
#pragma once

#include <string_view>

#include "platform/core/engine_system.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability : public EngineSystem {
public:
    // The switch of the running engine.
    static Reachability& Current();

    bool flightMode = false;

    // How the device reaches the network at large.
    NetworkReachability Status() const;
    // Whether an exchange with this address could leave the device now.
    bool CanReach(std::string_view url) const;
};

// The interfaces of this machine: one up with an address beyond loopback.
bool HasNetworkInterface();
// Whether the address's host is on loopback: 127.0.0.0/8, ::1 or localhost.
bool IsLoopbackAddress(std::string_view url);

}  // namespace engine
