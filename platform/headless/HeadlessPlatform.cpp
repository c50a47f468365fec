#include "platform/headless/HeadlessPlatform.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/BackgroundWork.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Resources.hpp"
#include "engine/SettingsStore.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/java/EmbeddedJavaBridge.hpp"
#include "platform/net/LateWebClient.hpp"
#include "platform/net/NetModule.hpp"
#endif
#include "platform/net/ScriptedReachability.hpp"
#include "platform/store/SqliteSettingsStore.hpp"

namespace dw {

namespace {
double realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options()) {}

HeadlessPlatform::HeadlessPlatform(Options options) : options_(std::move(options)) {
    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dapplewick-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            error_ = "cannot make a temporary folder for the store";
            return;
        }
        tempDir_ = dataDir = buffer.data();
    }
    audio_ = std::make_unique<RecordingAudioDevice>();
    device_ = std::make_unique<HeadlessDevice>(options_.seed,
                                               options_.android ? RuntimePlatform::Android : RuntimePlatform::Desktop);
    reachability_ = std::make_unique<ScriptedReachability>();
    auto store = SqliteSettingsStore::open(dataDir);
    if (store->outcome() == SqliteSettingsStore::OpenOutcome::FolderInUse) {
        error_ = "the data folder " + dataDir + " is in use by another copy of the game";
        return;
    }
    if (store->outcome() == SqliteSettingsStore::OpenOutcome::LockFailed) {
        error_ = "the data folder " + dataDir + " cannot be locked (" + store->refusal() +
                 "), so another copy of the game may be using it";
        return;
    }
    store_ = std::move(store);
#ifdef __EMSCRIPTEN__
    // A page runs its scenario in one go, so nothing from outside could answer during it:
    // "web real" answers as an error there, and there is no Java VM to host the ad SDK.
    web_ = std::make_unique<HeadlessWebClient>(nullptr);
    if (options_.android) {
        error_ = "--platform android needs a Java VM, which a browser does not have";
        return;
    }
#else
    // curl's client loads from the network module at the first real request.
    web_ = std::make_unique<HeadlessWebClient>(std::make_unique<LateWebClient>(NetModule::defaultPaths()));
    if (options_.android) java_ = startEmbeddedJavaBridge();
#endif
    ready_ = true;
}

HeadlessPlatform::~HeadlessPlatform() {
    if (store_) store_->checkpoint();
    store_.reset();
    web_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

PlatformServices HeadlessPlatform::services() {
    return {store_.get(),
            audio_.get(),
            device_.get(),
            web_.get(),
            reachability_.get(),
            java_.get(),
            tempDir_.empty() ? options_.dataDir : tempDir_};
}

void HeadlessPlatform::startRun() { Camera::main().setScreenSize(screenWidth, screenHeight); }

bool HeadlessPlatform::beginFrame(FrameStart& frame) {
    // Pictures asked for in the previous frame are in by this one, on any machine.
    Resources::instance().waitForPending();
    frame.input = input_.next();
    ++frame_;
    // A request to a real server takes real time, and so does an SDK answering from its own
    // Java threads or work the game does on a thread of its own (a level made from a photo):
    // then a frame lasts at least its 1/60 s of wall time, so the virtual clock
    // never races ahead of them.
    double now = realSeconds();
    if (java_ || web_->realRequestPending() || BackgroundWork::running() > 0) {
        double wait = lastFrameWall_ + ScriptedInput::frameSeconds - now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        now = realSeconds();
    }
    lastFrameWall_ = now;
    frame.deltaSeconds = ScriptedInput::frameSeconds;
    frame.realtimeSeconds = static_cast<double>(frame_) * ScriptedInput::frameSeconds;
    return true;
}

void HeadlessPlatform::afterFrame() {
    web_->setClock(Engine::instance().time());
    web_->poll();
}

void HeadlessPlatform::endRun() {
    if (store_) store_->checkpoint();
}

}  // namespace dw
