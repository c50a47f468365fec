#pragma once
#include <string>
#include <vector>

#include <sys/socket.h>

#include "engine/ReachabilitySource.hpp"

namespace dw {

// Reachability from the interfaces the operating system reports (getifaddrs). A network
// counts when an interface other than loopback is up, has its link, and carries an address
// that was configured rather than made up by the interface itself (IPv6 fe80::/10, IPv4
// 169.254/16). A local-area network wins over a carrier one, as the phone itself prefers it.
class OsReachability : public ReachabilitySource {
public:
    // One address of one interface, as far as classification needs it.
    struct InterfaceAddress {
        std::string interfaceName;
        unsigned int flags = 0;  // IFF_* from <net/if.h>
        bool selfAssigned = false;
    };

    Reachability current() const override;

    static Reachability classify(const std::vector<InterfaceAddress>& addresses);
    static bool isCarrierInterface(const std::string& name);
    static bool isSelfAssigned(const sockaddr* address);
};

}  // namespace dw
