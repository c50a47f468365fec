/*
 * Reduces the system's interface addresses to one Reachability value. current() copies what
 * matters out of the getifaddrs list, and classify() decides from that copy alone, so it gives the
 * same answer for the same list on any machine.
 */
#include "platform/net/OsReachability.hpp"

#include <cerrno>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/Log.hpp"

namespace dw {

Reachability OsReachability::current() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::warning(std::string("reachability: getifaddrs failed: ") + std::strerror(errno));
        return Reachability::NotReachable;
    }
    std::vector<InterfaceAddress> addresses;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr is null for an interface without an address, so it is tested before the family
        // is read.
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        addresses.push_back({entry->ifa_name, entry->ifa_flags, isSelfAssigned(entry->ifa_addr)});
    }
    freeifaddrs(list);
    return classify(addresses);
}

Reachability OsReachability::classify(const std::vector<InterfaceAddress>& addresses) {
    bool carrier = false;
    for (const InterfaceAddress& address : addresses) {
        if (address.flags & IFF_LOOPBACK) continue;
        if (!(address.flags & IFF_UP) || !(address.flags & IFF_RUNNING)) continue;
        if (address.selfAssigned) continue;
        // One usable local-area address settles the answer, while a carrier is only noted because
        // a better one may follow: wwan0 then eth0 gives ViaLocalArea.
        if (!isCarrierInterface(address.interfaceName)) return Reachability::ViaLocalArea;
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrier : Reachability::NotReachable;
}

bool OsReachability::isCarrierInterface(const std::string& name) {
    for (const char* prefix : {"wwan", "ppp", "rmnet"}) {
        // Searching from position 0 matches at the start only: ppp0 counts, xppp0 doesn't.
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

bool OsReachability::isSelfAssigned(const sockaddr* address) {
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
    }
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    }
    return false;
}

}  // namespace dw
