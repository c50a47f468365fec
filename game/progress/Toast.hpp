#pragma once
#include <string>

#include "engine/Component.hpp"

namespace dw {

class Text;

// A short notice at the bottom of the screen that fades after a few seconds ("Link copied
// to the clipboard").
class Toast : public Component {
public:
    Text* ToastText = nullptr;
    static Toast*& current();

    void show(const std::string& message, double seconds = 2.5);

    void awake() override;
    void onDestroy() override;

private:
    Task hideLater(double seconds, int shownAt);
    int shows_ = 0;
};

}  // namespace dw
