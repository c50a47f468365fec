/*
 * Keeps one sound manager for the run and plays effects through it. The first to wake registers
 * itself, click reaches it from anywhere, and update copies the saved switches to the volumes, so
 * a changed setting is heard without a further call.
 */
#include "game/progress/SoundManager.hpp"

#include "engine/Device.hpp"
#include "engine/FirstInstance.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Run.hpp"
#include "engine/Services.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

SoundManager*& SoundManager::instance() {
    struct One {
        SoundManager* manager = nullptr;
    };
    return Run::current().part<One>().manager;
}

void SoundManager::play(const AudioClip& clip) {
    if (!As1) return;
    As1->clip = clip;
    As1->play();
}

void SoundManager::click() {
    if (instance()) instance()->play(instance()->Click);
}

void SoundManager::awake() {
    if (Services::current().device) Services::current().device->setScreenNeverSleep(true);
    // The keys store "muted": 0 is sound on, and update turns any other value into volume 0.
    if (!PlayerPrefs::hasKey(SavedKeys::IsVolume)) PlayerPrefs::setInt(SavedKeys::IsVolume, 0);
    if (!PlayerPrefs::hasKey(SavedKeys::IsMusic)) PlayerPrefs::setInt(SavedKeys::IsMusic, 0);
    keepFirstInstance(instance(), *this);
}

void SoundManager::update() {
    if (instance() != this) return;
    float music = PlayerPrefs::getInt(SavedKeys::IsMusic) != 0 ? 0.0f : 1.0f;
    float effects = PlayerPrefs::getInt(SavedKeys::IsVolume) != 0 ? 0.0f : 1.0f;
    if (BGMusic) BGMusic->setVolume(music);
    if (As1) As1->setVolume(effects);
    if (As2) As2->setVolume(effects);
}

void SoundManager::onDestroy() {
    // A duplicate being destroyed must not unregister the manager in use.
    if (instance() == this) instance() = nullptr;
}

}  // namespace dw
