#pragma once
#include <string>
#include <vector>

namespace dw {

struct SoundClip {
    std::string name;
    std::vector<double> samples;  // mono, WavFile::sampleRate
    bool loops = false;
};

// The game's sounds, synthesised from sine partials with envelopes and a little echo, so
// they are soft and bell-like rather than buzzy. Effects peak at -3 dBFS; the music loop
// sits at -12 dBFS and is rendered on a circle so its end flows into its start.
class SoundSynth {
public:
    static constexpr double effectPeakDb = -3.0;
    static constexpr double musicPeakDb = -12.0;

    static std::vector<SoundClip> all();

    static std::vector<double> click();
    static std::vector<double> win();
    static std::vector<double> lose();
    static std::vector<double> trueDiff();
    static std::vector<double> wrongDiff();
    static std::vector<double> gameAward();
    static std::vector<double> splash();
    static std::vector<double> music();

    static void normalise(std::vector<double>& samples, double peakDb);
};

}  // namespace dw
