#include "engine/Run.hpp"

namespace dw {

namespace {
Run* running = nullptr;

// The run of code outside every loop, made on demand.
std::unique_ptr<Run>& looseRun() {
    static std::unique_ptr<Run> run;
    return run;
}
}  // namespace

Run::Run() { running = this; }

Run::~Run() {
    // Newest first: a part made later may refer to one made before it.
    while (!parts_.empty()) parts_.pop_back();
    if (running == this) running = nullptr;
}

Run& Run::current() {
    if (running) return *running;
    auto& loose = looseRun();
    loose.reset();
    loose = std::make_unique<Run>();
    return *loose;
}

}  // namespace dw
