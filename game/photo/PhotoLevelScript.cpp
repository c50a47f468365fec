/*
 * Takes a photo from its path to a playable level and keeps the photo panel in step with that
 * work. A path left in SharedState or a file dropped on the window goes to begin(), which starts a
 * PhotoLevelJob; update() then advances it, shows its progress and lets finishMaking() either
 * start the gameplay scene or show why it was refused. A set job_ means a level is being made, and
 * it blocks new photos, replay, sharing and closing until finishMaking() clears it.
 */
#include "game/photo/PhotoLevelScript.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/Services.hpp"
#include "game/photo/PhotoLevelJob.hpp"
#include "game/photo/PhotoShare.hpp"
#include "game/progress/LevelPictures.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"

namespace fs = std::filesystem;

namespace dw {

namespace {
std::string say(const std::string& term) { return Localization::instance().translate(term); }

// The level counts as present when its LevelInfo.txt exists. A file system error goes into ec
// instead of being thrown, and reads as no level.
bool havePhotoLevel() {
    std::error_code ec;
    return !Services::current().dataFolder.empty() && fs::exists(PhotoLevelScript::packFolder() + "/LevelInfo.txt", ec);
}
}  // namespace

std::string PhotoLevelScript::packFolder() { return Services::current().dataFolder + "/" + LevelPictures::photoFolder; }

std::string PhotoLevelScript::sharePath() { return Services::current().dataFolder + "/PhotoLevel-share.png"; }

void PhotoLevelScript::awake() {
    // Back on the list, the pack's levels are played again.
    SharedState::current().photoLevel = false;
    // The photo level's pictures and text are found by name like the pack's, in the data
    // folder, searched after the game's own assets.
    std::vector<std::string> roots = Resources::instance().roots();
    // The check for an existing entry keeps later visits to the list from adding the folder again.
    if (!Services::current().dataFolder.empty() &&
        std::find(roots.begin(), roots.end(), Services::current().dataFolder) == roots.end()) {
        roots.push_back(Services::current().dataFolder);
        // Pictures decoding in the background read the folders: they finish first (once a
        // run, the first time the list opens).
        Resources::instance().waitForPending();
        Resources::instance().setRoots(roots);
    }
}

void PhotoLevelScript::start() {
    refreshButtons();
    if (SharedState::current().photoPath.empty()) return;
    std::string path;
    // Swapping empties the shared path as it is taken, so coming back to the list does not make
    // the same photo into a level again.
    path.swap(SharedState::current().photoPath);
    begin(path);
}

void PhotoLevelScript::update() {
    const std::vector<std::string>& dropped = Input::frame().droppedFiles;
    // A drop while a job runs is ignored, and of several files dropped together the first is used.
    if (!dropped.empty() && !job_) begin(dropped.front());
    if (!job_) return;
    job_->advance();
    // The bar is set before finishMaking(), which may clear job_.
    if (PhotoProgress) PhotoProgress->fillAmount = float(job_->progress());
    finishMaking();
}

void PhotoLevelScript::begin(const std::string& photoPath) {
    if (Services::current().dataFolder.empty()) {
        Log::error("photo level: no data folder to keep it in");
        return;
    }
    if (PhotoCan) PhotoCan->setActive(true);
    if (PhotoMsgText) PhotoMsgText->text = say("Making your level...");
    if (PhotoProgress) {
        // The bar is shown and hidden through its parent, so whatever else sits under that node
        // goes with it.
        PhotoProgress->node().parent()->setActive(true);
        PhotoProgress->fillAmount = 0;
    }
    Log::line("photo level: making a level of " + photoPath);
    // The counter gives each job of this script a different seed, so trying the same photo again
    // can pick other changes.
    job_ = PhotoLevelJob::start(photoPath, packFolder(), uint64_t(++made_));
    // Comes after job_ is set, because the buttons take their state from it.
    refreshButtons();
}

void PhotoLevelScript::finishMaking() {
    PhotoLevelJob::Outcome outcome = job_->outcome();
    if (outcome == PhotoLevelJob::Outcome::Running) return;
    // Copied, because reason() returns a reference into the job and the next line lets the job go.
    // Reading it is allowed here as the outcome is no longer Running.
    std::string reason = job_->reason();
    job_.reset();
    refreshButtons();
    if (outcome == PhotoLevelJob::Outcome::Made) {
        Log::line("photo level: made");
        play();
        return;
    }
    Log::line("photo level: refused: " + reason);
    if (PhotoProgress) PhotoProgress->node().parent()->setActive(false);
    // Two refusals have wording of their own; a failed write shows the job's reason, passed
    // through the translation like the others.
    if (PhotoMsgText)
        PhotoMsgText->text = say(
            outcome == PhotoLevelJob::Outcome::TooLittle ? "This photo has too little in it for eight fair differences."
            : outcome == PhotoLevelJob::Outcome::NotAPhoto ? "This file is not a photo the game can read."
                                                           : reason);
}

// Used both for a level just made and for a replay; the flag tells the gameplay scene's side that
// the photo level is meant, and awake() clears it on return to the list.
void PhotoLevelScript::play() {
    // A new photo level has new pictures under the same names: none may come from the cache.
    SharedState::current().photoLevel = true;
    for (const std::string& name : LevelPictures::names(0)) Resources::instance().evict(name);
    Engine::instance().loadScene(SceneIndex::GamePlay);
}

// Has to run after each change of job_. Replay and share also need a level on disk; close just
// needs no job, so the panel stays up while one runs.
void PhotoLevelScript::refreshButtons() {
    bool idle = !job_;
    setInteractable(PhotoReplayBtn, idle && havePhotoLevel());
    setInteractable(PhotoShareBtn, idle && havePhotoLevel());
    setInteractable(PhotoCloseBtn, idle);
}

// During a job this just brings the panel up, leaving its message and bar as they are. Otherwise
// the message depends on whether the device opened a photo picker; without a device it asks for a
// drop.
void PhotoLevelScript::PhotoBtnClick() {
    SoundManager::click();
    if (PhotoCan) PhotoCan->setActive(true);
    if (job_) return;
    bool picker = Services::current().device && Services::current().device->pickPhoto();
    if (PhotoMsgText)
        PhotoMsgText->text =
            say(picker ? "Choose a photo to make a level of it." : "Drop a photo on the window to make a level of it.");
    if (PhotoProgress) PhotoProgress->node().parent()->setActive(false);
    refreshButtons();
}

void PhotoLevelScript::PhotoCloseBtnClick() {
    SoundManager::click();
    if (job_) return;
    if (PhotoCan) PhotoCan->setActive(false);
}

void PhotoLevelScript::PhotoReplayBtnClick() {
    SoundManager::click();
    if (job_ || !havePhotoLevel()) return;
    play();
}

// The picture is written to sharePath() first, since the download is offered from that file. If
// the device takes the download, the method ends without the toast; otherwise the toast reports
// the saved file.
void PhotoLevelScript::PhotoShareBtnClick() {
    SoundManager::click();
    if (job_ || !havePhotoLevel()) return;
    std::string error;
    if (!PhotoShare::write(packFolder(), sharePath(), error)) {
        Log::error("photo level: the picture to share cannot be saved: " + error);
        return;
    }
    Log::line("photo level: saved to share");
    Log::line("photo level: the picture to share is " + sharePath());
    // In a browser the saves are the page's own: the picture is downloaded to be the player's.
    if (Services::current().device &&
        Services::current().device->offerDownload(sharePath(), fs::path(sharePath()).filename().string()))
        return;
    if (Toast::current()) Toast::current()->show(say("Picture saved"));
}

}  // namespace dw
