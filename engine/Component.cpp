/*
 * Holds the work a component runs besides its frame callbacks: coroutines kept in tasks_, message
 * handlers kept in answers_, and delayed calls passed to the engine. Each is labelled with the
 * class name and its own name, so a logged exception shows its source.
 */
#include "engine/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/Engine.hpp"
#include "engine/Node.hpp"

namespace dw {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Engine::hierarchyChanged();
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

std::string Component::className() const {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : typeid(*this).name();
    // The demangler's buffer comes from malloc, so it is freed here, once name has copied it.
    std::free(demangled);
    // Keeps what follows the last "::", so "dw::GamePlayScript" gives "GamePlayScript".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::startCoroutine(Task task, const char* name) {
    std::string label = className() + "." + name;
    // A task that has already finished is not stored; its exception, if any, is logged at once.
    if (task.done()) {
        if (auto error = task.takeError()) Engine::logException(label, error);
        return;
    }
    task.setLabel(label);
    task.setNode(&node());
    // Dropping finished tasks at each start keeps tasks_ from growing.
    pruneFinishedTasks();
    tasks_.push_back({std::move(task), name});
}

void Component::pruneFinishedTasks() {
    std::erase_if(tasks_, [](const RunningTask& t) { return t.task.done(); });
}

void Component::scheduleCall(std::function<void()> call, double seconds, const char* name) {
    Engine::instance().scheduleCall(life_, &node(), className() + "." + name, std::move(call), seconds);
}

void Component::answer(std::string message, std::function<void()> handler) {
    answers_.emplace_back(std::move(message), std::move(handler));
}

bool Component::answers(const std::string& message) const {
    for (auto& [name, fn] : answers_)
        if (name == message) return true;
    return false;
}

bool Component::receive(const std::string& message) {
    // The first handler under a name wins; a later duplicate is not reached.
    for (auto& [name, fn] : answers_) {
        if (name != message) continue;
        Engine::guard(className() + "." + message, fn);
        return true;
    }
    return false;
}

}  // namespace dw
