#include "platform/web/BrowserReachability.hpp"

#include <emscripten.h>

namespace dw {

namespace {
// 0: offline, 1: a mobile network, 2: anything else that is online.
EM_JS(int, dwNetworkKind, (), {
    if (!navigator.onLine) return 0;
    var c = navigator.connection;
    return c && c.type == "cellular" ? 1 : 2;
});
}  // namespace

Reachability BrowserReachability::current() const {
    switch (dwNetworkKind()) {
        case 0:
            return Reachability::NotReachable;
        case 1:
            return Reachability::ViaCarrier;
        default:
            return Reachability::ViaLocalArea;
    }
}

}  // namespace dw
