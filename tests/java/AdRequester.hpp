#pragma once
#include <string>
#include <utility>

#include "engine/JavaBridge.hpp"

namespace dw {

// A request to the advertising SDK made the way the game's ad bridge makes it, so the
// tests run the same sequence of handles and releases the game does.
class AdRequester {
public:
    static constexpr const char* sdkClass = "com/korvalo/ad/ADManager";

    explicit AdRequester(JavaBridge& java, std::string managerClass = sdkClass)
        : java_(java), managerClass_(std::move(managerClass)) {}

    // manager.method(activity)
    void request(const std::string& method) { send(method, nullptr); }
    // manager.method(activity, name)
    void request(const std::string& method, const std::string& name) { send(method, &name); }

private:
    void send(const std::string& method, const std::string* name);

    JavaBridge& java_;
    std::string managerClass_;
};

}  // namespace dw
