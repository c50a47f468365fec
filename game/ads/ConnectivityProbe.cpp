#include "game/ads/ConnectivityProbe.hpp"

#include <memory>

#include "engine/Log.hpp"
#include "engine/ReachabilitySource.hpp"
#include "engine/Services.hpp"
#include "engine/WebClient.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {
Handle<Node> handleOf(Node* node) { return node ? node->handle() : Handle<Node>(); }
Handle<Button> handleOf(Button* button) { return button ? button->handle<Button>() : Handle<Button>(); }
}  // namespace

void ConnectivityProbe::closeNotice(Node* notice, Button* button) {
    SoundManager::click();
    show(notice, false);
    setInteractable(button, true);
}

Task ConnectivityProbe::runForShop(std::string url, Button* button, Node* shop, Node* noNetworkNotice) {
    return run(
        std::move(url), handleOf(button), [notice = handleOf(noNetworkNotice)] { show(notice.get(), true); },
        [shop = handleOf(shop)] {
            show(shop.get(), true);
            if (ads()) ads()->HideBannerAd();
        });
}

std::string ConnectivityProbe::tagOf(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool ConnectivityProbe::startOrRefuse(Button* button, const std::function<void()>& onNoNetwork, bool playClick) {
    if (playClick && SoundManager::instance()) SoundManager::instance()->play(SoundManager::instance()->Click);
    if (button) button->setInteractable(false);
    bool offline =
        Services::current().reachability && Services::current().reachability->current() == Reachability::NotReachable;
    if (!offline) return true;
    if (onNoNetwork) onNoNetwork();
    return false;
}

bool ConnectivityProbe::startOrRefuseShop(Button* button, Node* noNetworkNotice) {
    return startOrRefuse(button, [button = handleOf(button), notice = handleOf(noNetworkNotice)] {
        show(notice.get(), true);
        setInteractable(button.get(), true);
    });
}

Task ConnectivityProbe::run(std::string url, Handle<Button> button, std::function<void()> onFailure,
                            std::function<void()> onSuccess) {
    // Local to this frame: it goes when the body ends, when an action throws, and when the
    // owning controller destroys the sequence mid-wait.
    std::shared_ptr<WebRequest> request;
    if (Services::current().web) request = Services::current().web->get(url, timeoutSeconds);
    if (request) {
        // The condition is only asked while this frame lives, so a plain pointer is safe,
        // and it keeps the waiter from holding the request past the sequence.
        WebRequest* pending = request.get();
        co_await waitUntil([pending] { return pending->isDone(); });
    }

    // The address and the reply come from outside: they must not be able to break the line.
    std::string tag = Log::escape(tagOf(url));
    if (Button* b = button.get()) b->setInteractable(true);
    if (!request || request->isNetworkError()) {
        std::string error = request ? request->error() : "no web client";
        if (onFailure) onFailure();
        Log::line(tag + ": Error: " + Log::escape(error));
    } else {
        if (onSuccess) onSuccess();
        Log::lineWithBreak(tag + ":", "Received: " + Log::preview(request->body(), maxLoggedBody));
    }
    request.reset();
}

}  // namespace dw
