#include "game/gameplay/InterstitialPacing.hpp"

#include "engine/Device.hpp"
#include "engine/Services.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"

namespace dw {

namespace {
int drawCount() { return Services::current().device ? Services::current().device->randomRange(4, 6) : 4; }
}  // namespace

void InterstitialPacing::startRun() {
    if (!SharedState::current().ischeckshowad) return;
    SharedState::current().showAdCount = drawCount();
    SharedState::current().ischeckshowad = false;
}

void InterstitialPacing::countWin() { --SharedState::current().showAdCount; }

// Every fourth or fifth won level: due when the count has run out (at or below zero, so a
// count taken below zero by a skipped check never stops the pacing), then drawn again.
void InterstitialPacing::paced() {
    if (SharedState::current().showAdCount > 0) return;
    unpaced();
    SharedState::current().showAdCount = drawCount();
}

void InterstitialPacing::unpaced() {
    if (!ads()) return;
    ads()->ShowInterstitialAd();
    ads()->RequestInterstitialAd1();
}

}  // namespace dw
