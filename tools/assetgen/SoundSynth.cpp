/*
 * Renders the sound clips as mono buffers of doubles. A clip function allocates a buffer of fixed
 * length, mixes notes into it with addNote and may add an echo; the one-shots finish with
 * tailFade, while the music wraps round its buffer instead. Levels are left free during mixing,
 * and all() scales each finished clip to its target peak, so amplitudes inside a clip count only
 * relative to each other.
 */
#include "tools/assetgen/SoundSynth.hpp"

#include "tools/assetgen/WavFile.hpp"
#include "tools/common/Rng.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

constexpr double rate = WavFile::sampleRate;

struct Partial {
    double ratio;
    double amplitude;
};

// The ratio multiplies the note's frequency. The 4.2 in bell is no whole multiple, which gives it
// a slightly metallic ring.
const std::vector<Partial> bell = {{1, 1}, {2, 0.35}, {3, 0.12}, {4.2, 0.05}};
const std::vector<Partial> soft = {{1, 1}, {2, 0.18}, {3, 0.05}};
const std::vector<Partial> mellow = {{1, 1}, {3, 0.11}, {5, 0.04}};

// The clips fill this struct by position, so reordering the fields would change the sounds without
// a compile error wherever doubles trade places.
struct Note {
    double start;   // seconds
    double length;  // seconds until the release starts
    double frequency;
    double endFrequency = 0;  // glide target (0: none)
    double amplitude = 0.5;
    double attack = 0.005;
    double decay = 0.3;  // exponential time constant
    double release = 0.05;
    double vibrato = 0;  // depth as a fraction of the frequency
    // Not owned: the list must outlive the addNote call.
    const std::vector<Partial>* partials = &bell;
};

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz and 60 about 261.6 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a note; with `wrap` the samples past the end continue at the start (for loops).
void addNote(std::vector<double>& out, const Note& n, bool wrap = false) {
    size_t first = size_t(n.start * rate);
    // Six release time constants are rendered after the note's length; by then the release factor
    // is down to e^-6, about 0.25 %, so the cut is hard to hear.
    size_t count = size_t((n.length + n.release * 6) * rate);
    // Each partial sums its own phase sample by sample. Computing the sine from f * t would make
    // the wave jump whenever a glide or vibrato changes f. Partials past the eighth are ignored.
    double phase[8] = {0};
    size_t partials = std::min<size_t>(n.partials->size(), 8);
    for (size_t i = 0; i < count; ++i) {
        double t = i / rate;
        size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        // A straight rise over the attack, then an exponential decay; from n.length on the release
        // multiplies the decay, so the level has no step there.
        double env = t < n.attack ? t / n.attack : std::exp(-(t - n.attack) / n.decay);
        if (t > n.length) env *= std::exp(-(t - n.length) / n.release);
        // The glide is linear in hertz, arrives when the release starts and holds there. The 1e-3
        // prevents a division by zero for a note of no length.
        double progress = std::min(1.0, t / std::max(n.length, 1e-3));
        double f = n.endFrequency > 0 ? n.frequency + (n.endFrequency - n.frequency) * progress : n.frequency;
        if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(2 * M_PI * 5.5 * t);
        double v = 0;
        for (size_t p = 0; p < partials; ++p) {
            const Partial& part = (*n.partials)[p];
            double pf = f * part.ratio;
            // Partials at or above half the sample rate would fold back as false lower tones, so
            // they are left out.
            if (pf >= rate / 2) continue;
            phase[p] += 2 * M_PI * pf / rate;
            v += part.amplitude * std::sin(phase[p]);
        }
        out[at] += n.amplitude * env * v;
    }
}

void echo(std::vector<double>& s, double delay, double feedback, bool circular = false) {
    size_t d = size_t(delay * rate);
    // A delay of zero, or one as long as the buffer, leaves the samples untouched.
    if (d == 0 || d >= s.size()) return;
    int passes = circular ? 2 : 1;
    // Each sample is built from the dry signal plus the already echoed one, so repeats shrink by
    // the feedback each time. On a circle the first pass reads a tail that has no echo yet; the
    // second starts again from dry and picks up the echoed tail.
    std::vector<double> dry = s;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < s.size(); ++i) {
            // s.size() stands for "no source": without a circle the first d samples stay dry.
            size_t from = i >= d ? i - d : (circular ? i + s.size() - d : s.size());
            if (from < s.size()) s[i] = dry[i] + feedback * s[from];
        }
    }
}

// A short, smooth fade at the very end so a one-shot never stops on a click.
void tailFade(std::vector<double>& s, double seconds) {
    size_t n = std::min(s.size(), size_t(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        // i counts back from the end, so the last sample gets gain 0 and the gain rises towards 1
        // further in.
        double g = 0.5 - 0.5 * std::cos(M_PI * double(i) / double(n));
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<double> buffer(double seconds) { return std::vector<double>(size_t(seconds * rate), 0.0); }

}  // namespace

void SoundSynth::normalise(std::vector<double>& samples, double peakDb) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    // Silence has no peak to scale by and is returned as it is.
    if (peak <= 0) return;
    // A target of -3 dB means a peak of about 0.708, and -12 dB about 0.251.
    double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : samples) s *= gain;
}

// The lower tone would ring until 0.02 + 6 * 0.01 = 0.08 s, longer than the 0.06 s buffer, so
// tailFade covers the cut.
std::vector<double> SoundSynth::click() {
    auto s = buffer(0.06);
    addNote(s, {0, 0.02, 1500, 1000, 0.6, 0.001, 0.008, 0.01, 0, &soft});
    addNote(s, {0, 0.01, 3100, 0, 0.12, 0.0005, 0.004, 0.005, 0, &soft});
    tailFade(s, 0.01);
    return s;
}

// Four rising notes 0.1 s apart lead into a chord at 0.45 s, with small high notes scattered over
// it.
std::vector<double> SoundSynth::win() {
    auto s = buffer(1.5);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        addNote(s, {0.1 * i, 0.12, midi(arpeggio[i]), 0, 0.45, 0.004, 0.3, 0.1, 0, &bell});
    }
    for (int n : {84, 88, 91}) addNote(s, {0.45, 0.7, midi(n), 0, 0.3, 0.01, 0.5, 0.2, 0.004, &bell});
    for (int n : {60, 67}) addNote(s, {0.45, 0.7, midi(n), 0, 0.25, 0.03, 0.6, 0.2, 0, &soft});
    Rng rng(0x3717);
    for (int i = 0; i < 8; ++i) {
        addNote(s, {0.5 + i * 0.07, 0.05, midi(96 + 2 * rng.between(0, 5)), 0, 0.08, 0.002, 0.08, 0.05, 0, &soft});
    }
    echo(s, 0.13, 0.28);
    tailFade(s, 0.12);
    return s;
}

// Three falling notes that each sag as they sound, the first two by a semitone and the last by
// two.
std::vector<double> SoundSynth::lose() {
    auto s = buffer(1.2);
    addNote(s, {0.0, 0.28, midi(67), midi(66), 0.45, 0.03, 0.6, 0.08, 0.006, &mellow});
    addNote(s, {0.3, 0.28, midi(63), midi(62), 0.45, 0.03, 0.6, 0.08, 0.006, &mellow});
    addNote(s, {0.6, 0.45, midi(60), midi(58), 0.5, 0.04, 0.5, 0.15, 0.01, &mellow});
    addNote(s, {0.6, 0.45, midi(48), 0, 0.2, 0.06, 0.5, 0.15, 0, &soft});
    echo(s, 0.11, 0.2);
    tailFade(s, 0.15);
    return s;
}

std::vector<double> SoundSynth::trueDiff() {
    auto s = buffer(0.4);
    addNote(s, {0.0, 0.06, midi(88), 0, 0.45, 0.002, 0.12, 0.06, 0, &bell});
    addNote(s, {0.08, 0.1, midi(95), 0, 0.45, 0.002, 0.14, 0.08, 0, &bell});
    addNote(s, {0.08, 0.05, midi(107), 0, 0.06, 0.002, 0.06, 0.05, 0, &soft});
    echo(s, 0.07, 0.25);
    tailFade(s, 0.06);
    return s;
}

std::vector<double> SoundSynth::wrongDiff() {
    auto s = buffer(0.35);
    addNote(s, {0.0, 0.12, 180, 70, 0.7, 0.003, 0.09, 0.06, 0, &soft});
    // Static because the note keeps a pointer to it.
    static const std::vector<Partial> buzz = {{1, 1}, {3, 0.3}, {5, 0.15}, {7, 0.07}};
    addNote(s, {0.0, 0.15, 110, 98, 0.22, 0.005, 0.1, 0.06, 0, &buzz});
    tailFade(s, 0.05);
    return s;
}

std::vector<double> SoundSynth::gameAward() {
    auto s = buffer(0.8);
    Rng rng(0xa3a7d);
    const int pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 26; ++i) {
        double t = i * 0.02 + rng.range(0, 0.01);
        // Steps climb with i and stop at 14. Step 7 is one octave up and third in the scale: 84 +
        // 12 + 4 = 100.
        int step = std::min(14, i / 2 + rng.between(0, 2));
        int note = 84 + 12 * (step / 5) + pentatonic[step % 5];
        addNote(s, {t, 0.04, midi(note), 0, 0.16, 0.002, 0.12, 0.06, 0, &bell});
    }
    for (int n : {72, 76, 79}) addNote(s, {0.0, 0.4, midi(n), 0, 0.18, 0.12, 0.5, 0.15, 0.003, &soft});
    echo(s, 0.09, 0.3);
    tailFade(s, 0.1);
    return s;
}

std::vector<double> SoundSynth::splash() {
    auto s = buffer(1.5);
    static const std::vector<Partial> chime = {{1, 1}, {2.76, 0.25}, {5.4, 0.08}, {2, 0.2}};
    const int chord[] = {72, 79, 88};
    for (int i = 0; i < 3; ++i) addNote(s, {0.06 * i, 0.5, midi(chord[i]), 0, 0.35, 0.004, 0.6, 0.3, 0, &chime});
    addNote(s, {0.0, 0.9, midi(48), 0, 0.25, 0.25, 0.9, 0.3, 0, &soft});
    addNote(s, {0.0, 0.9, midi(55), 0, 0.18, 0.3, 0.9, 0.3, 0, &soft});
    echo(s, 0.17, 0.3);
    // The second echo works on the output of the first, so it repeats those repeats too.
    echo(s, 0.05, 0.2);
    tailFade(s, 0.2);
    return s;
}

std::vector<double> SoundSynth::music() {
    // Eight bars at 100 beats a minute: 19.2 s. Every note and echo is written on a circle,
    // so what rings past the last bar sounds at the start and the loop has no seam.
    const double beat = 0.6;
    const double barLength = 4 * beat;
    auto s = buffer(8 * barLength);
    const int roots[] = {48, 45, 41, 43, 48, 45, 50, 43};  // C Am F G C Am Dm G
    const bool minor[] = {false, true, false, false, false, true, true, false};
    Rng rng(0x6d757a);
    const int scale[] = {0, 2, 4, 7, 9};
    for (int bar = 0; bar < 8; ++bar) {
        double t0 = bar * barLength;
        int root = roots[bar];
        int third = minor[bar] ? 3 : 4;
        // Root, third and fifth, an octave up: the minor bar on 45 gives 57, 60 and 64.
        for (int n : {root + 12, root + 12 + third, root + 19}) {
            addNote(s, {t0, barLength - 0.1, midi(n), 0, 0.12, 0.25, 2.5, 0.25, 0.002, &soft}, true);
        }
        addNote(s, {t0, 0.5, midi(root - 12 + 12), 0, 0.3, 0.01, 0.4, 0.1, 0, &mellow}, true);
        addNote(s, {t0 + 2 * beat, 0.5, midi(root + 7), 0, 0.22, 0.01, 0.4, 0.1, 0, &mellow}, true);
        for (int eighth = 0; eighth < 8; ++eighth) {
            bool strong = eighth % 2 == 0;
            // On-beat eighths sound three times in four, the others less often. The draws come
            // from one sequence, so adding or removing one changes the tune that follows.
            if (!rng.chance(strong ? 0.75 : 0.3)) continue;
            int degree = rng.between(0, 4);
            // For the first eighth the note is replaced: root 41 gives 65, which is below 67 and
            // goes up to 77, while root 43 stays at 67.
            int note = 72 + scale[degree] + (rng.chance(0.2) ? 12 : 0);
            // Land on the chord's root at the start of each bar, so the tune feels settled.
            if (eighth == 0) note = root + 24 + (root + 24 < 67 ? 12 : 0);
            addNote(s, {t0 + eighth * beat / 2, 0.18, midi(note), 0, 0.22, 0.004, 0.28, 0.1, 0, &bell}, true);
        }
    }
    echo(s, beat * 0.75, 0.25, true);
    return s;
}

std::vector<SoundClip> SoundSynth::all() {
    std::vector<SoundClip> clips = {
        {"Click", click()},         {"Win", win()},
        {"Lose", lose()},           {"truediff", trueDiff()},
        {"wrongdiff", wrongDiff()}, {"GameAward", gameAward()},
        {"Splash", splash()},       {"Music", music(), true},
    };
    // Scaling comes last because overlapping notes and echoes add up, and the peak is known only
    // once a clip is complete.
    for (SoundClip& c : clips) normalise(c.samples, c.loops ? musicPeakDb : effectPeakDb);
    return clips;
}

}  // namespace dw
