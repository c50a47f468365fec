/*
 * Builds a small shop screen whose button starts a connectivity probe. The probe ends in one of
 * two actions, each showing its own panel and making the button interactable again.
 */
#include "tests/ads/ProbeTestController.hpp"

#include <stdexcept>

#include "engine/Engine.hpp"
#include "game/ads/ConnectivityProbe.hpp"

namespace dw::test {

ProbeTestController& ProbeTestController::build(const std::string& probeUrl) {
    Engine& e = Engine::instance();
    e.beginBuild();
    Node& root = e.createRoot("ProbeScreen");
    ProbeTestController& c = root.addComponent<ProbeTestController>();
    c.probeUrl = probeUrl;
    Node& button = root.createChild("shopbtn");
    c.shopbtn = &button.addComponent<Button>();
    ProbeTestController* self = &c;
    c.shopbtn->onClick("ShopBtnClick", [self] { self->ShopBtnClick(); });
    c.ShopCan = &root.createChild("ShopCan");
    c.ShopCan->setActive(false);
    c.ShopNotInternet = &root.createChild("ShopNotInternet");
    c.ShopNotInternet->setActive(false);
    e.endBuild();
    return c;
}

void ProbeTestController::ShopBtnClick() {
    if (ConnectivityProbe::startOrRefuse(shopbtn, [this] { noNetwork(); }))
        startCoroutine(GetRequest1(probeUrl), "GetRequest1");
}

Task ProbeTestController::GetRequest1(std::string uri) {
    // The probe gets a handle to the button, not a pointer, since a handle turns empty if the
    // button is destroyed while the request is pending.
    return ConnectivityProbe::run(
        std::move(uri), shopbtn->handle<Button>(), [this] { noNetwork(); }, [this] { openShop(); });
}

void ProbeTestController::noNetwork() {
    ShopNotInternet->setActive(true);
    shopbtn->setInteractable(true);
}

void ProbeTestController::openShop() {
    ShopCan->setActive(true);
    shopbtn->setInteractable(true);
    // Throws last, so the panel is already shown and the button usable when the exception reaches
    // the probe.
    if (throwOnSuccess) throw std::runtime_error("the shop would not open");
}

}  // namespace dw::test
