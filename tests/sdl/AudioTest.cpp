// SdlAudioDevice on SDL's dummy audio driver, and on a machine with no sound at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Resources.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// A mono 16-bit PCM tone.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::instance().setRoots({folder.path()});
        std::filesystem::create_directories(folder.file("Sounds"));
        writeTone(folder.file("Sounds/Tone.wav"), 1.0);
        std::ofstream(folder.file("Sounds/Broken.wav")) << "not a sound";
    }
    void TearDown() override {
        Resources::instance().setRoots({});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    TempFolder folder;
};

TEST_F(AudioTest, VoicesPlayRestartLoopAndStopOnTheDummyDevice) {
    LogMark mark;
    SdlAudioDevice audio;
    ASSERT_FALSE(audio.silent()) << mark.dump();
    int music = audio.createVoice();
    int click = audio.createVoice();
    EXPECT_NE(music, click);

    audio.play(music, "Sounds/Tone", 0.5f, true);
    audio.play(click, "Sounds/Tone", 1, false);
    EXPECT_TRUE(audio.playing(music));
    EXPECT_TRUE(audio.playing(click));
    audio.play(click, "Sounds/Tone", 1, false);  // again: restarts, still one voice
    EXPECT_TRUE(audio.playing(click));
    EXPECT_EQ(audio.clipCount(), 1u) << "the clip is loaded once";
    audio.setVolume(music, 0.2f);
    audio.stop(click);
    EXPECT_FALSE(audio.playing(click));
    EXPECT_TRUE(audio.playing(music));

    // A released voice's number is handed out again, silent until played.
    audio.releaseVoice(music);
    EXPECT_FALSE(audio.playing(music));
    EXPECT_EQ(audio.createVoice(), music);
    EXPECT_TRUE(mark.containing("error").empty()) << mark.dump();
}

TEST_F(AudioTest, ChannelsGrowWithTheVoices) {
    SdlAudioDevice audio;
    ASSERT_FALSE(audio.silent());
    int last = -1;
    for (int i = 0; i < 40; ++i) last = audio.createVoice();
    EXPECT_GE(audio.channelCount(), 40);
    audio.play(last, "Sounds/Tone", 1, true);
    EXPECT_TRUE(audio.playing(last));
}

TEST_F(AudioTest, BadClipsAndVoicesAreLoggedAndPlayNothing) {
    SdlAudioDevice audio;
    int voice = audio.createVoice();
    LogMark mark;
    audio.play(voice, "Sounds/Missing", 1, false);
    audio.play(voice, "Sounds/Missing", 1, false);
    audio.play(voice, "Sounds/Broken", 1, false);
    EXPECT_FALSE(audio.playing(voice));
    EXPECT_EQ(mark.containing("Sounds/Missing not found").size(), 1u) << mark.dump();
    EXPECT_EQ(mark.containing("Sounds/Broken could not be loaded").size(), 1u) << mark.dump();
    audio.play(99, "Sounds/Tone", 1, false);
    audio.releaseVoice(voice);
    audio.stop(voice);
    EXPECT_EQ(mark.containing("does not exist").size(), 2u) << mark.dump();
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogMark mark;
    SdlAudioDevice audio;
    EXPECT_TRUE(audio.silent());
    int voice = audio.createVoice();
    EXPECT_GE(voice, 0);
    audio.play(voice, "Sounds/Tone", 1, true);
    audio.setVolume(voice, 0.5f);
    audio.stop(voice);
    audio.releaseVoice(voice);
    EXPECT_FALSE(audio.playing(voice));
    ASSERT_EQ(mark.lines().size(), 1u) << mark.dump();
    EXPECT_NE(mark.lines()[0].find("silent"), std::string::npos);
}

}  // namespace
}  // namespace dw
