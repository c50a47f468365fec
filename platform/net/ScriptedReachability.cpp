/*
 * Translates between setting words and Reachability values; parse() and name() must keep the same
 * three words so that a value survives the round trip.
 */
#include "platform/net/ScriptedReachability.hpp"

#include "engine/Log.hpp"

namespace dw {

// An unknown word is logged and leaves the current value as it was, since set() runs only after a
// successful parse.
bool ScriptedReachability::setByName(std::string_view name) {
    std::optional<Reachability> value = parse(name);
    if (!value) {
        Log::error("reachability: unknown setting \"" + std::string(name) + "\" (expected none, carrier or lan)");
        return false;
    }
    set(*value);
    return true;
}

// The match is exact, so "LAN" or an empty name gives nullopt.
std::optional<Reachability> ScriptedReachability::parse(std::string_view name) {
    if (name == "none") return Reachability::NotReachable;
    if (name == "carrier") return Reachability::ViaCarrier;
    if (name == "lan") return Reachability::ViaLocalArea;
    return std::nullopt;
}

std::string ScriptedReachability::name(Reachability value) {
    switch (value) {
        case Reachability::NotReachable:
            return "none";
        case Reachability::ViaCarrier:
            return "carrier";
        case Reachability::ViaLocalArea:
            return "lan";
    }
    return "none";
}

}  // namespace dw
