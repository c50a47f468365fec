#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Node.hpp"
#include "engine/Task.hpp"

namespace dw {

// The check in front of the hint shop and the level-selection video offer: first the
// platform's reachability state, which costs nothing, then one real GET with a 3 s
// time-out. Five buttons on three screens use it; they differ only in the button they
// guard and in what they do on each outcome, so the logic lives here once.
//
// A controller uses it in two steps. Its button handler (the starter) calls
// startOrRefuse(); when that returns true the handler starts its own probe sequence,
// a member that only forwards to run() with its actions:
//
//     void HomeManagerScript::ShopBtnClick() {
//         if (ConnectivityProbe::startOrRefuse(shopbtn, [this] { noNetwork(); }))
//             startCoroutine(GetRequest1(GameSettings::probeUrl), "GetRequest1");
//     }
//     Task HomeManagerScript::GetRequest1(std::string uri) {
//         return ConnectivityProbe::run(std::move(uri), shopbtn->handle<Button>(),
//                                       [this] { noNetwork(); }, [this] { openShop(); });
//     }
//
// The actions may capture the controller: the controller keeps the sequence (through
// startCoroutine), so when the controller dies the sequence dies first and no action runs.
class ConnectivityProbe {
public:
    static constexpr int timeoutSeconds = 3;
    // Only the log line reads the body: a longer one is logged as its beginning and its
    // length, so a shop opened again and again against big replies cannot grow the log.
    static constexpr std::size_t maxLoggedBody = 256;

    // The starter's steps: plays Click on the effects channel (unless the starter already
    // has), makes the button non-interactable, and reads the reachability state. When the
    // platform reports no network it runs onNoNetwork and returns false: no request is
    // made. Otherwise it returns true and the caller starts its probe. Without a
    // reachability source the request itself decides.
    static bool startOrRefuse(Button* button, const std::function<void()>& onNoNetwork, bool playClick = true);
    // The same for a shop button: with no network the notice shows and the button is usable
    // again.
    static bool startOrRefuseShop(Button* button, Node* noNetworkNotice);

    // The probe sequence: sends a GET to `url` with the 3 s time-out and waits for it
    // without holding up any frame. Then the button turns interactable again, and either
    // onFailure runs and the line "TAG: Error: ERROR" is logged (a transport failure:
    // refused, unresolved, timed out...), or onSuccess runs and "TAG:\nReceived: BODY" is
    // logged (any HTTP status; the body cut at 1 MiB). The request belongs to this
    // sequence alone and is released when it ends, when an action throws, and when the
    // sequence is destroyed mid-wait. Without a web client the probe fails at once.
    static Task run(std::string url, Handle<Button> button, std::function<void()> onFailure,
                    std::function<void()> onSuccess);

    // The OK of a no-network notice: a click, the notice closes, the button it guarded is
    // usable again.
    static void closeNotice(Node* notice, Button* button);

    // The probe in front of the hint shop, as every shop button runs it: on failure the
    // no-network notice shows; on success the shop opens and the banner that would cover it
    // hides. A node or button that dies meanwhile is left alone.
    static Task runForShop(std::string url, Button* button, Node* shop, Node* noNetworkNotice);

    // The log tag: the last piece of the address split at '/' ("" when it ends with '/').
    static std::string tagOf(const std::string& url);
};

}  // namespace dw
