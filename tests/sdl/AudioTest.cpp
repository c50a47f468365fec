// SdlAudioDevice on SDL's dummy audio driver, and on a machine with no sound at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/AssetFetcher.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/sdl/ToneFile.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// Runs a real SdlAudioDevice on a temporary folder that holds one playable wav and one with plain
// text in it. The fixture points Resources at the folder before each test and clears the roots
// afterwards. Each test builds its own device, so voices and channels are not shared.
// SDL_AUDIODRIVER picks the driver and has to be set before the device is constructed.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::instance().setRoots({folder.path()});
        std::filesystem::create_directories(folder.file("Sounds"));
        // Played as "Sounds/Tone": clip names leave out the extension.
        writeTone(folder.file("Sounds/Tone.wav"), 1.0);
        std::ofstream(folder.file("Sounds/Broken.wav")) << "not a sound";
    }
    void TearDown() override {
        Resources::instance().setRoots({});
        // Undoes the driver name set by the silent test, as the environment belongs to the whole
        // process.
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

    // Loops, so the later check that it still plays does not depend on the clip's length.
    audio.play(music, "Sounds/Tone", 0.5f, true);
    audio.play(click, "Sounds/Tone", 1, false);
    EXPECT_TRUE(audio.playing(music));
    EXPECT_TRUE(audio.playing(click));
    audio.play(click, "Sounds/Tone", 1, false);  // again: restarts, still one voice
    EXPECT_TRUE(audio.playing(click));
    EXPECT_EQ(audio.clipCount(), 1u) << "the clip is loaded once";
    audio.setVolume(music, 0.25f);
    EXPECT_EQ(audio.volume(music), 0.25f);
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
    // Plays on the newest of the 40 voices, to show that it has a working channel and not just a
    // number.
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
    audio.waitForClips();
    EXPECT_FALSE(audio.playing(voice));
    EXPECT_EQ(mark.containing("Sounds/Missing not found").size(), 1u) << mark.dump();
    EXPECT_EQ(mark.containing("Sounds/Broken could not be loaded").size(), 1u) << mark.dump();
    audio.play(99, "Sounds/Tone", 1, false);
    audio.releaseVoice(voice);
    audio.stop(voice);
    EXPECT_EQ(mark.containing("does not exist").size(), 2u) << mark.dump();
}

// Sounds are capped like pictures: a file over the cap is refused from its size, unread (a
// 4 GiB one once took 4 GB and held the frames that asked for it), and a clip is decoded on a
// thread of its own while the game goes on; its play starts once it is decoded.
TEST_F(AudioTest, AHugeSoundIsRefusedUnreadAndAPlayWaitsForItsClip) {
    {
        std::ofstream huge(folder.file("Sounds/Huge.wav"), std::ios::binary);
        huge.seekp((4ll << 30) - 1);
        huge.put('\0');
    }
    SdlAudioDevice audio;
    ASSERT_FALSE(audio.silent());
    int voice = audio.createVoice();
    LogMark mark;
    audio.play(voice, "Sounds/Huge", 1, false);
    audio.waitForClips();
    EXPECT_FALSE(audio.playing(voice));
    EXPECT_EQ(mark.containing("audio: sound Sounds/Huge is refused (4096 MiB, over the limit of 8 MiB)").size(), 1u)
        << mark.dump();

    audio.play(voice, "Sounds/Tone", 1, false);
    EXPECT_TRUE(audio.playing(voice)) << "a play waiting for its clip is not counted as playing";
    audio.waitForClips();
    EXPECT_TRUE(audio.playing(voice));
    EXPECT_TRUE(mark.containing("error").size() == 1u) << mark.dump();
}

// The browser's page brings its sounds just after its first frame, while the splash already
// plays the music: a clip whose file is not here yet waits, with its play, instead of being
// missing for the rest of the run; once the files have come it plays, or is missing for good.
TEST_F(AudioTest, AClipWhoseFileIsOnItsWayWaitsAndPlaysOnceItComes) {
    struct FilesComing : AssetFetcher {
        bool here = false;
        bool brings(const std::string&, int&, int&) const override { return false; }
        State request(const std::string&, std::string&) override { return State::Failed; }
        int pending() const override { return 0; }
        bool screenFilesHere() const override { return here; }
    } files;
    Resources::instance().setFetcher(&files);
    SdlAudioDevice audio;
    ASSERT_FALSE(audio.silent());
    int music = audio.createVoice();
    int other = audio.createVoice();
    LogMark mark;
    audio.play(music, "Sounds/Later", 0.5f, true);
    audio.play(other, "Sounds/NeverThere", 1, false);
    audio.waitForClips();
    EXPECT_TRUE(audio.playing(music)) << "the play waits for its clip";
    EXPECT_EQ(mark.containing("audio: sound Sounds/Later waits for its file").size(), 1u) << mark.dump();
    EXPECT_TRUE(mark.containing("error").empty()) << mark.dump();

    writeTone(folder.file("Sounds/Later.wav"), 1.0);
    files.here = true;
    audio.loadWaitingClips();
    audio.waitForClips();
    EXPECT_TRUE(audio.playing(music));
    EXPECT_FALSE(audio.playing(other));
    EXPECT_EQ(mark.containing("audio: sound Sounds/NeverThere not found").size(), 1u) << mark.dump();
    EXPECT_EQ(mark.containing("error").size(), 1u) << mark.dump();
    audio.stop(music);
    EXPECT_FALSE(audio.playing(music));
    Resources::instance().setFetcher(nullptr);
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Taken before the device is built, so the line logged at construction is caught.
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
    // One line covers construction and all the calls above; using a silent device adds none.
    ASSERT_EQ(mark.lines().size(), 1u) << mark.dump();
    EXPECT_NE(mark.lines()[0].find("silent"), std::string::npos);
}

// The disk driver writes what the speakers would play to a file, as it plays: the tone falls
// silent for as long as the app is paused and goes on afterwards from where it was, so the
// rest of it is heard although the pause lasted longer than the whole tone.
TEST_F(AudioTest, APausedGameIsSilentAndResumesWhereItWas) {
    const std::string out = folder.file("speakers.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    LogMark mark;
    SdlAudioDevice audio;
    ASSERT_FALSE(audio.silent()) << mark.dump();
    auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // Whether any sample written from byte `from` on is not silence; the bytes written so far.
    auto heard = [&out](std::uintmax_t from, std::uintmax_t& upTo) {
        std::ifstream file(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        upTo = bytes.size();
        for (std::uintmax_t i = from; i < bytes.size(); ++i)
            if (bytes[i] != 0) return true;
        return false;
    };
    int voice = audio.createVoice();
    audio.play(voice, "Sounds/Tone", 1, false);  // one second long
    wait(300);
    std::uintmax_t playedTo = 0, pausedFrom = 0, pausedTo = 0, resumedTo = 0;
    EXPECT_TRUE(heard(0, playedTo)) << "the tone is not heard at all";
    audio.setPaused(true);
    wait(250);  // what was mixed before the pause reaches the file
    heard(0, pausedFrom);
    wait(1500);
    EXPECT_FALSE(heard(pausedFrom, pausedTo)) << "heard while paused";
    EXPECT_GT(pausedTo, pausedFrom) << "the device stopped writing: the silence proves nothing";
    audio.setPaused(false);
    wait(300);
    EXPECT_TRUE(heard(pausedTo, resumedTo)) << "the rest of the tone is not heard after the pause";
    audio.stop(voice);
    EXPECT_TRUE(mark.containing("error").empty()) << mark.dump();
}

}  // namespace
}  // namespace dw
