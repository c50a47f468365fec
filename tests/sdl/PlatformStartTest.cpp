// The desktop platform's start-up order, on SDL's dummy drivers: the first frame is presented
// before the store makes its syncs, the sound device opens and the network module loads, one
// after each present, and the music the game asked for before is heard once the device is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/MainLoop.hpp"
#include "engine/Resources.hpp"
#include "engine/Services.hpp"
#include "engine/WebRequest.hpp"
#include "platform/net/LateWebClient.hpp"
#include "platform/sdl/LateAudioDevice.hpp"
#include "platform/sdl/SdlPlatform.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/sdl/ToneFile.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;

// The network module (curl, some megabytes) loads only for the first request: on the desktop
// only a tap that needs the network makes one.
TEST(SdlPlatformStart, TheStoreSyncsAndTheSoundWaitForTheFirstPresentAndTheNetworkForARequest) {
    TempFolder data, assets;
    fs::create_directories(assets.file("Sounds"));
    writeTone(assets.file("Sounds/Tone.wav"), 1.0);
    Resources::instance().setRoots({assets.path()});
    LogMark mark;
    SdlPlatform::Options options;
    options.dataDir = data.path();
    std::string error;
    auto platform = SdlPlatform::create(options, error);
    ASSERT_TRUE(platform) << error << mark.dump();
    const std::string backup = SqliteSettingsStore::backupPathFor(data.file(SqliteSettingsStore::fileName));
    {
        MainLoop loop(*platform);
        auto* audio = dynamic_cast<LateAudioDevice*>(Services::current().audio);
        ASSERT_NE(audio, nullptr);
        // What a scene's first frame asks: its music, then a sound that is stopped again.
        int music = audio->createVoice();
        int click = audio->createVoice();
        audio->play(music, "Sounds/Tone", 0.5f, true);
        audio->play(click, "Sounds/Tone", 1, false);
        audio->stop(click);
        EXPECT_FALSE(audio->opened());
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(audio->device(), nullptr);
        auto* web = dynamic_cast<LateWebClient*>(Services::current().web);
        ASSERT_NE(web, nullptr);
        EXPECT_FALSE(web->started());

        // One piece after each present: the store's syncs, then the sound.
        ASSERT_TRUE(loop.step());
        EXPECT_TRUE(fs::exists(backup));
        EXPECT_FALSE(audio->opened());
        ASSERT_TRUE(loop.step());
        EXPECT_TRUE(audio->opened());
        EXPECT_FALSE(web->started());
        ASSERT_NE(audio->device(), nullptr) << mark.dump();
        SoundDevice& device = *audio->device();
        ASSERT_FALSE(device.silent()) << mark.dump();
        EXPECT_TRUE(device.playing(music));
        EXPECT_EQ(device.volume(music), 0.5f);
        EXPECT_FALSE(device.playing(click));
        ASSERT_TRUE(loop.step());
        EXPECT_FALSE(web->started());
        std::shared_ptr<WebRequest> request = web->get("http://127.0.0.1:9/", 1);
        EXPECT_TRUE(web->started());
        audio->releaseVoice(music);
        audio->releaseVoice(click);
    }
    platform.reset();
    Resources::instance().setRoots({});
    EXPECT_TRUE(mark.containing("error").empty()) << mark.dump();
}

}  // namespace
}  // namespace dw
