// What the page's own tests and tools may ask the running game: where a button or a marker
// is on the canvas, whether a marker is found, a saved value, whether saves and picture
// fetches are still out, a web request through the game's client, the reachability. Points are canvas pixels from the
// bottom-left, as the game's input.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/ReachabilitySource.hpp"
#include "engine/Resources.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/Text.hpp"
#include "engine/WebClient.hpp"
#include "platform/web/BrowserSettingsStore.hpp"

namespace {

float point[2] = {0, 0};
std::shared_ptr<dw::WebRequest> request;  // one web request the page asked for
std::string requestError;

void collect(dw::Node* node, std::vector<dw::Node*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), out);
}

dw::Node* marker(int index) {
    dw::Node* picture = dw::Engine::instance().find("MainOriginalImg");
    return picture ? picture->findChild("CircleImg" + std::to_string(index)) : nullptr;
}

}  // namespace

extern "C" {

// The centre of a shown button bound to that handler, on the screen (the pager's other cards
// hold buttons off it); 0 when there is none.
EMSCRIPTEN_KEEPALIVE int dwButtonPoint(const char* handler) {
    std::vector<dw::Node*> nodes;
    for (auto& root : dw::Engine::instance().roots()) collect(root.get(), nodes);
    const dw::Camera& camera = dw::Camera::main();
    for (dw::Node* n : nodes) {
        auto* button = n->getComponent<dw::Button>();
        if (!button || !button->hasHandler(handler) || !n->activeInHierarchy()) continue;
        dw::Rect r = dw::EventSystem::screenRect(*n);
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        if (x < 0 || y < 0 || x > camera.screenWidth() || y > camera.screenHeight()) continue;
        point[0] = r.x + r.w / 2;
        point[1] = r.y + r.h / 2;
        return 1;
    }
    return 0;
}

// The centre of difference marker `index` in the original picture; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int dwMarkerPoint(int index) {
    dw::Node* m = marker(index);
    if (!m) return 0;
    dw::Vec2 p = dw::Camera::main().worldToScreen(m->worldPosition().xy());
    point[0] = p.x;
    point[1] = p.y;
    return 1;
}

EMSCRIPTEN_KEEPALIVE float dwPointX() { return point[0]; }
EMSCRIPTEN_KEEPALIVE float dwPointY() { return point[1]; }

// 1 when marker `index` shows as found (its ring has begun to fill), 0 when not, -1 when absent.
EMSCRIPTEN_KEEPALIVE int dwMarkerFound(int index) {
    dw::Node* m = marker(index);
    if (!m) return -1;
    dw::Node* ring = m->childCount() > 0 ? m->child(0) : m;
    auto* image = ring->getComponent<dw::Image>();
    return image && image->fillAmount > 0 ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int dwSavedInt(const char* key) {
    return dw::Services::current().store ? dw::Services::current().store->getInt(key) : 0;
}

// Sets a saved value, as a test's setup before the screen that reads it is opened.
EMSCRIPTEN_KEEPALIVE void dwSetSavedInt(const char* key, int value) {
    if (dw::Services::current().store) dw::Services::current().store->setInt(key, value);
}

// 1 when the node is shown with every ancestor, 0 when hidden, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int dwNodeShown(const char* name) {
    dw::Node* n = dw::Engine::instance().find(name);
    if (!n) return -1;
    return n->activeInHierarchy() ? 1 : 0;
}

// How far a bar node's picture is filled, 0 to 1; -1 when there is no such picture.
EMSCRIPTEN_KEEPALIVE float dwImageFill(const char* name) {
    dw::Node* n = dw::Engine::instance().find(name);
    auto* image = n ? n->getComponent<dw::Image>() : nullptr;
    return image ? image->fillAmount : -1;
}

// The text a node's label shows; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* dwNodeText(const char* name) {
    static std::string text;
    dw::Node* n = dw::Engine::instance().find(name);
    auto* label = n ? n->getComponent<dw::Text>() : nullptr;
    text = label ? label->text : "";
    return text.c_str();
}

// Puts a text on a node's label (a player's name, say, with characters of its own); 0 when
// the node has no label.
EMSCRIPTEN_KEEPALIVE int dwSetNodeText(const char* name, const char* text) {
    dw::Node* n = dw::Engine::instance().find(name);
    auto* label = n ? n->getComponent<dw::Text>() : nullptr;
    if (!label) return 0;
    label->text = text;
    return 1;
}

// The centre of a shown node on the canvas; 0 when it is absent or hidden.
EMSCRIPTEN_KEEPALIVE int dwNodePoint(const char* name) {
    dw::Node* n = dw::Engine::instance().find(name);
    if (!n || !n->activeInHierarchy()) return 0;
    dw::Rect r = dw::EventSystem::screenRect(*n);
    point[0] = r.x + r.w / 2;
    point[1] = r.y + r.h / 2;
    return 1;
}

// A zoom node's scale, with its offset from where it started in the point (frame units).
EMSCRIPTEN_KEEPALIVE float dwZoom(const char* name) {
    dw::Node* n = dw::Engine::instance().find(name);
    if (!n) return 0;
    point[0] = n->anchoredPosition().x;
    point[1] = n->anchoredPosition().y;
    return n->localScale().x;
}

EMSCRIPTEN_KEEPALIVE int dwSavesOut() { return dw::BrowserSettingsStore::saving() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int dwSavesConfirmed() { return dw::BrowserSettingsStore::confirmedSaves(); }
EMSCRIPTEN_KEEPALIVE int dwPicturesOut() { return dw::Resources::instance().pendingCount(); }

// A web request through the game's own client, answered between frames as the game's are.
EMSCRIPTEN_KEEPALIVE int dwRequestStart(const char* url, int timeoutSeconds) {
    if (!dw::Services::current().web) return 0;
    request = dw::Services::current().web->get(url, timeoutSeconds);
    return request ? 1 : 0;
}
// 0: still out, 1: answered, 2: a network error, -1: none asked for.
EMSCRIPTEN_KEEPALIVE int dwRequestState() {
    if (!request) return -1;
    if (!request->isDone()) return 0;
    return request->isNetworkError() ? 2 : 1;
}
EMSCRIPTEN_KEEPALIVE int dwRequestCode() { return request ? static_cast<int>(request->responseCode()) : 0; }
EMSCRIPTEN_KEEPALIVE int dwRequestBodySize() { return request ? static_cast<int>(request->body().size()) : 0; }
EMSCRIPTEN_KEEPALIVE const char* dwRequestError() {
    requestError = request ? request->error() : "";
    return requestError.c_str();
}

// The game's clock (seconds of game time since the run began).
EMSCRIPTEN_KEEPALIVE double dwGameTime() { return dw::Engine::instance().time(); }

// 0: not reachable, 1: a carrier network, 2: a local network.
EMSCRIPTEN_KEEPALIVE int dwReachability() {
    if (!dw::Services::current().reachability) return -1;
    return static_cast<int>(dw::Services::current().reachability->current());
}
}
