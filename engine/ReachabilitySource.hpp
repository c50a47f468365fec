#pragma once

namespace dw {

// How the device reaches the network, as the platform reports it: not at all, over a
// carrier's mobile data, or over a local network.
enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual Reachability current() const = 0;
};

}  // namespace dw
