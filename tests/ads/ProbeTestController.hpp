#pragma once
#include <string>

#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Node.hpp"

namespace dw::test {

// A screen controller with one probed shop button, written the way the game's screens use
// the connectivity probe: the starter, then a one-line probe sequence with its actions.
class ProbeTestController : public Component {
public:
    Button* shopbtn = nullptr;
    Node* ShopCan = nullptr;
    Node* ShopNotInternet = nullptr;
    std::string probeUrl;
    // Makes the success action throw, to show the request is released all the same.
    bool throwOnSuccess = false;

    void ShopBtnClick();

    // Builds the controller with its button and two hidden panels under a new root.
    static ProbeTestController& build(const std::string& probeUrl);

private:
    Task GetRequest1(std::string uri);
    void noNetwork();
    void openShop();
};

}  // namespace dw::test
