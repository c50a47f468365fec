// The window's speakers before and after they open: what the game asked before is started
// then, through the sound module this build made; without the module the game runs silent.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Resources.hpp"
#include "platform/sdl/LateAudioDevice.hpp"
#include "platform/sdl/SoundModule.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/sdl/ToneFile.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

class LateAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::instance().setRoots({folder.path()});
        std::filesystem::create_directories(folder.file("Sounds"));
        writeTone(folder.file("Sounds/Tone.wav"), 1.0);
    }
    void TearDown() override { Resources::instance().setRoots({}); }
    TempFolder folder;
};

// The looping music plays at its last volume; a sound stopped or a voice released before does
// not; opening twice does not restart or double anything; later calls go to the device.
TEST_F(LateAudioDeviceTest, OpenedItPlaysWhatWasAskedBefore) {
    LogMark mark;
    LateAudioDevice audio(SoundModule::defaultPaths());
    int music = audio.createVoice();
    int click = audio.createVoice();
    int gone = audio.createVoice();
    audio.play(music, "Sounds/Tone", 1, true);
    audio.setVolume(music, 0.25f);
    audio.play(click, "Sounds/Tone", 1, false);
    audio.stop(click);
    audio.play(gone, "Sounds/Tone", 1, true);
    audio.releaseVoice(gone);
    EXPECT_FALSE(audio.opened());
    EXPECT_EQ(audio.device(), nullptr) << "nothing is loaded before open";

    audio.open();
    ASSERT_NE(audio.device(), nullptr) << mark.dump();
    SoundDevice& device = *audio.device();
    ASSERT_FALSE(device.silent()) << mark.dump();
    EXPECT_TRUE(device.playing(music));
    EXPECT_EQ(device.volume(music), 0.25f);
    EXPECT_FALSE(device.playing(click));
    EXPECT_FALSE(device.playing(gone));
    audio.open();
    EXPECT_TRUE(device.playing(music));
    EXPECT_EQ(audio.createVoice(), gone) << "the released number is free on the device too";
    audio.play(click, "Sounds/Tone", 1, false);
    EXPECT_TRUE(device.playing(click));
    EXPECT_TRUE(mark.containing("error").empty()) << mark.dump();
}

// Without the module: one line, then every call does nothing; a voice that does not exist is
// still reported.
TEST_F(LateAudioDeviceTest, WithoutItsModuleTheGameRunsSilentAfterOneLine) {
    LateAudioDevice audio({folder.file("no-such-module.so")});
    int voice = audio.createVoice();
    audio.play(voice, "Sounds/Tone", 1, true);
    LogMark mark;
    audio.open();
    EXPECT_EQ(audio.device(), nullptr);
    ASSERT_EQ(mark.lines().size(), 1u) << mark.dump();
    EXPECT_NE(mark.lines()[0].find("no sound module"), std::string::npos) << mark.dump();
    EXPECT_NE(mark.lines()[0].find("no-such-module.so"), std::string::npos) << mark.dump();
    EXPECT_NE(mark.lines()[0].find("runs silent"), std::string::npos) << mark.dump();
    int other = audio.createVoice();
    EXPECT_NE(other, voice);
    audio.setVolume(other, 0.5f);
    audio.stop(voice);
    audio.releaseVoice(voice);
    audio.play(voice, "Sounds/Tone", 1, false);
    EXPECT_EQ(mark.lines().size(), 2u) << mark.dump();
    EXPECT_EQ(mark.containing("does not exist").size(), 1u) << mark.dump();
}

}  // namespace
}  // namespace dw
