#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ReachabilitySource.hpp"

namespace dw {

// Reachability set by a headless scenario instead of read from the machine, so a scenario
// can play the hint shop offline, on a carrier or on a local network. Starts on the local
// network; safe to change from any thread.
class ScriptedReachability : public ReachabilitySource {
public:
    explicit ScriptedReachability(Reachability initial = Reachability::ViaLocalArea) : value_(initial) {}

    Reachability current() const override { return value_.load(); }
    void set(Reachability value) { value_.store(value); }
    // Takes a scenario's word for it: "none", "carrier" or "lan". Returns false (and logs)
    // for anything else, leaving the value as it was.
    bool setByName(std::string_view name);

    static std::optional<Reachability> parse(std::string_view name);
    static std::string name(Reachability value);

private:
    std::atomic<Reachability> value_;
};

}  // namespace dw
