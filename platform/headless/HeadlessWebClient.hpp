#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WebClient.hpp"

namespace dw {

// The network of a headless run. By default requests go out for real (through the given
// client); a scenario can instead have every request answer "ok", fail at once, or never
// answer until its time-out, all on the game's clock. While a real request is out, the
// session lets the virtual clock run no faster than real time, so a 3 s time-out is 3 s.
class HeadlessWebClient : public WebClient {
public:
    enum class Mode { Real, Ok, Error, Silent };

    explicit HeadlessWebClient(std::unique_ptr<WebClient> real);
    ~HeadlessWebClient() override;

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;
    void poll() override;

    void setMode(Mode mode) { mode_ = mode; }
    // "real", "ok", "error" or "silent"; false for anything else.
    bool setModeByName(const std::string& name);
    // A real request is in flight: the caller should not outrun real time.
    bool realRequestPending();
    // Game time, so scripted time-outs follow the virtual clock.
    void setClock(double seconds) { now_ = seconds; }

private:
    class ScriptedRequest;
    std::unique_ptr<WebClient> real_;
    Mode mode_ = Mode::Real;
    double now_ = 0;
    std::vector<std::weak_ptr<WebRequest>> realRequests_;
    std::vector<std::weak_ptr<ScriptedRequest>> scripted_;
};

}  // namespace dw
