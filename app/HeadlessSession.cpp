#include "app/HeadlessSession.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>

#include "app/Game.hpp"
#include "app/JavaPlatform.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Resources.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#include "platform/net/CurlWebClient.hpp"
#include "platform/net/ScriptedReachability.hpp"
#include "platform/store/SqliteSettingsStore.hpp"

namespace dw {

HeadlessSession::HeadlessSession(Options options) : options_(std::move(options)) {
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
    store_ = SqliteSettingsStore::open(dataDir);
    web_ = std::make_unique<HeadlessWebClient>(std::make_unique<CurlWebClient>());
    Services::audio = audio_.get();
    Services::device = device_.get();
    Services::reachability = reachability_.get();
    Services::store = store_.get();
    Services::web = web_.get();
    if (options_.android) {
        java_ = startEmbeddedJavaBridge();
        Services::java = java_.get();
    }
    Camera::main().setScreenSize(screenWidth, screenHeight);
    Game::configure(Game::optionsFromArguments(options_.gameArguments));
    ready_ = true;
}

HeadlessSession::~HeadlessSession() {
    // The scene goes first: its components may still hold requests and voices.
    Engine::reset();
    Services::clear();
    if (store_) store_->checkpoint();
    store_.reset();
    web_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

namespace {
double realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void HeadlessSession::frame() {
    // Pictures asked for in the previous frame are in by this one, on any machine.
    Resources::instance().waitForPending();
    Input::setFrame(input_.next());
    ++frame_;
    // A request to a real server takes real time, and so does an SDK answering from its own
    // Java threads: then a frame lasts at least its 1/60 s of wall time, so the virtual clock
    // never races ahead of them.
    double now = realSeconds();
    if (java_ || web_->realRequestPending()) {
        double wait = lastFrameWall_ + ScriptedInput::frameSeconds - now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        now = realSeconds();
    }
    lastFrameWall_ = now;
    Engine::instance().runFrame(ScriptedInput::frameSeconds, static_cast<double>(frame_) * ScriptedInput::frameSeconds);
    web_->setClock(Engine::instance().time());
    web_->poll();
    if (java_) deliverJavaMessages(*java_);
}

void HeadlessSession::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void HeadlessSession::playQueuedInput() {
    while (input_.busy()) frame();
}

}  // namespace dw
