#pragma once
#include "engine/ReachabilitySource.hpp"

namespace dw {

// Reachability as the browser reports it: navigator.onLine, and a mobile connection where
// the browser tells its type (navigator.connection, on phones).
class BrowserReachability : public ReachabilitySource {
public:
    Reachability current() const override;
};

}  // namespace dw
