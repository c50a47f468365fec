/*
 * Runs the steps in name order, since the map sorts them, not in order of registration.
 */
#include "engine/RunResets.hpp"

#include <map>

#include "engine/Engine.hpp"

namespace dw {

namespace {
// Built on first use, so static initialisers may already register.
std::map<std::string, std::function<void()>>& registry() {
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}
}  // namespace

void RunResets::add(const std::string& name, std::function<void()> reset) { registry()[name] = std::move(reset); }

void RunResets::runAll() {
    for (auto& [name, reset] : registry()) Engine::guard("reset of " + name, reset);
}

}  // namespace dw
