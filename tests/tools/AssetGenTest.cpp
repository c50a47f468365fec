/*
 * Renders sprites into cairo surfaces and synthesises sound clips in memory, then measures the
 * pixels and samples against fixed sizes, opacities, colour distances, lengths and levels. The
 * sprite tests take a drawing from the catalogue by name, hold its pixels in Rendered and probe
 * chosen points or whole-picture averages, with worstDelta turning two colours into one distance.
 * The sound tests work on vectors of doubles in which 1.0 is full scale, and only the WAV test
 * goes through a file on disk. The tests share nothing but a constant size table, so they can run
 * in any order.
 */
#include "tests/support/TempFolder.hpp"
#include "tools/assetgen/SoundSynth.hpp"
#include "tools/assetgen/SpriteFactory.hpp"
#include "tools/assetgen/WavFile.hpp"
#include "tools/common/ChangeMeter.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace dw {
namespace {

// The names and sizes the game lays out for; a renamed or resized sprite breaks a screen.
const std::map<std::string, std::pair<int, int>>& expectedSprites() {
    // Built once, on the first call, by the lambda that is called at the end of its own
    // definition; later calls return a reference to the same map.
    static const std::map<std::string, std::pair<int, int>> sizes = [] {
        std::map<std::string, std::pair<int, int>> m = {
            {"HeartRed", {84, 76}},          {"HeartWhite", {84, 76}},      {"DotBlack", {40, 40}},
            {"Dotwhite", {40, 40}},          {"CircleRing", {120, 120}},    {"SquareFrame", {128, 128}},
            {"Magnifier", {260, 260}},       {"WrongCross", {96, 96}},      {"Backdrop", {16, 16}},
            {"Panel", {940, 1180}},          {"PanelSmall", {900, 640}},    {"Bar", {1080, 170}},
            {"BottomBar", {1080, 220}},      {"PictureFrame", {1062, 783}}, {"ButtonRound", {150, 150}},
            {"ButtonRoundBlue", {150, 150}}, {"IconHint", {96, 96}},        {"IconPlus", {72, 72}},
            {"IconBack", {96, 96}},          {"IconLock", {160, 160}},      {"ArrowLeft", {140, 140}},
            {"ArrowRight", {140, 140}},      {"TitleDefault", {960, 320}},  {"TitleChina", {960, 320}},
            {"Splash", {1080, 1920}},        {"Background", {1080, 1920}},  {"LvlCard", {800, 620}},
            {"LockOverlay", {740, 542}},     {"StarIcon", {90, 90}},        {"HintBadge", {110, 110}},
            {"Spinner", {120, 120}},         {"PageDotOn", {28, 28}},       {"PageDotOff", {28, 28}},
            {"ToastBg", {800, 140}},         {"AppIcon", {256, 256}}};  // the desktop icon, installed to the hicolor
                                                                        // theme too
        for (const char* b : {"ButtonGreen", "ButtonBlue", "ButtonOrange", "ButtonRed", "ButtonGrey"})
            m[b] = {440, 150};
        m["MissedRing"] = {160, 160};
        m["AppIcon192"] = {192, 192};  // the browser build's app icons
        m["AppIcon512"] = {512, 512};
        for (const char* i :
             {"IconHome", "IconRetry", "IconNext", "IconList", "IconPlay", "IconSettings", "IconHelp", "IconStar",
              "IconShare", "IconMail", "IconExit", "IconVideo", "IconRate", "IconShop", "IconClose"}) {
            m[i] = {96, 96};
        }
        for (const char* t : {"VibrateOn", "VibrateOff", "VolumeOn", "VolumeOff", "MusicOn", "MusicOff"})
            m[t] = {150, 150};
        return m;
    }();
    return sizes;
}

// Owns the surface that render returns and destroys it at the end of the scope. Pass it by
// reference, since a copy would destroy the same surface a second time.
struct Rendered {
    cairo_surface_t* surface;
    explicit Rendered(const SpriteDrawing& sprite) : surface(SpriteFactory::render(sprite)) {}
    ~Rendered() { cairo_surface_destroy(surface); }
    // Rows are a stride of bytes apart, so the row offset is added to the byte pointer before the
    // cast to 32-bit pixels. Each pixel reads as 0xAARRGGBB with its colour already multiplied by
    // alpha. Nothing checks the range, so x and y must lie inside the sprite.
    uint32_t at(int x, int y) const {
        const uint8_t* data = cairo_image_surface_get_data(surface);
        return reinterpret_cast<const uint32_t*>(data + size_t(y) * cairo_image_surface_get_stride(surface))[x];
    }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
};

// The result refers into the vector passed in, so the catalogue has to outlive it. An unknown name
// throws, which fails the calling test at once instead of letting it measure the wrong picture.
const SpriteDrawing& sprite(const std::vector<SpriteDrawing>& all, const std::string& name) {
    for (const SpriteDrawing& s : all) {
        if (s.name == name) return s;
    }
    throw std::runtime_error("no sprite " + name);
}

TEST(SpriteFactory, EverySpriteTheGameNamesExistsAtItsLayoutSize) {
    std::vector<SpriteDrawing> all = SpriteFactory::catalogue();
    std::map<std::string, std::pair<int, int>> made;
    for (const SpriteDrawing& s : all) made[s.name] = {s.width, s.height};
    // Comparing whole maps catches both directions: a sprite that is absent or resized, and one in
    // the catalogue that the table does not list. A new sprite therefore needs an entry in the
    // table too.
    EXPECT_EQ(made, expectedSprites());
}

TEST(SpriteFactory, TransparencyWhereTheGameDrawsThroughIt) {
    std::vector<SpriteDrawing> all = SpriteFactory::catalogue();
    Rendered ring(sprite(all, "CircleRing"));
    EXPECT_EQ(ring.alpha(60, 60), 0);         // centre open for the radial fill
    // The ring's middle line runs 52 px from the centre (60, 60), so this probes (112, 60). The
    // colour and dash tests use the same radius.
    EXPECT_EQ(ring.alpha(60 + 52, 60), 255);  // on the ring
    Rendered frame(sprite(all, "PictureFrame"));
    // The middle of the 1062 by 783 frame; the last probe of the three stays on this row but at x
    // = 5, inside the left border.
    EXPECT_EQ(frame.alpha(531, 391), 0);  // the picture shows through
    EXPECT_EQ(frame.alpha(10, 10), 0);    // the hole starts 10 px in
    EXPECT_EQ(frame.alpha(5, 391), 255);
    Rendered card(sprite(all, "LvlCard"));
    EXPECT_EQ(card.alpha(400, 300), 0);
    Rendered magnifier(sprite(all, "Magnifier"));
    // Below a quarter of full opacity, which leaves room for a faint tint on the glass; the rim 76
    // px to the right must be solid.
    EXPECT_LT(magnifier.alpha(100, 100), 64);  // lens mostly clear
    EXPECT_EQ(magnifier.alpha(100 + 76, 100), 255);
    EXPECT_GT(magnifier.alpha(225, 225), 200);  // handle towards the bottom right
    Rendered backdrop(sprite(all, "Backdrop"));
    EXPECT_EQ(backdrop.at(8, 8), 0xffffffffu);
    for (const char* opaque : {"Splash", "Background"}) {
        Rendered r(sprite(all, opaque));
        EXPECT_EQ(r.alpha(0, 0), 255) << opaque;
        // The last pixel of a 1080 by 1920 picture; with the first one it shows that the fill
        // reaches both opposite corners.
        EXPECT_EQ(r.alpha(1079, 1919), 255) << opaque;
    }
    Rendered icon(sprite(all, "IconClose"));
    EXPECT_EQ(icon.alpha(0, 0), 0);
    // The mask drops alpha, yet opacity is still tested: with premultiplied colour the three
    // channels can reach 255 only where alpha is 255.
    EXPECT_EQ(icon.at(48, 48) & 0xffffffu, 0xffffffu);  // white glyph
}

// Colours as a colour-blind player sees them: the board's marks must stay apart from each
// other and from the pictures' commonest grounds under every simulated vision.
struct Rgb {
    uint8_t r, g, b;
};

// Each cast keeps the low byte of the shifted word, so 0xff8fd17a gives 143, 209, 122. Colours are
// not divided by alpha, so the result is the true colour only where the pixel is opaque.
Rgb pixel(const Rendered& s, int x, int y) {
    uint32_t p = s.at(x, y);
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
}

// Mean colour of the fully opaque pixels.
Rgb meanOpaque(const Rendered& s) {
    double sum[3] = {0, 0, 0};
    long n = 0;
    int w = cairo_image_surface_get_width(s.surface);
    int h = cairo_image_surface_get_height(s.surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Soft edges are left out because their premultiplied values are darker than the
            // colour drawn and would pull the mean down. At least one pixel must pass, as the sums
            // are divided by the count.
            if (s.alpha(x, y) != 255) continue;
            Rgb p = pixel(s, x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            ++n;
        }
    }
    return {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)};
}

// Returns the smallest distance between the two colours over all the visions, so a lower bound on
// the result holds for every one of them. The starting value only has to exceed any real distance.
double worstDelta(Rgb a, Rgb b) {
    double worst = 1e9;
    for (int v = 0; v < ChangeMeter::Visions; ++v)
        worst = std::min(worst, ChangeMeter::delta(v, a.r, a.g, a.b, b.r, b.g, b.b));
    return worst;
}

TEST(SpriteFactory, BoardMarksStayApartUnderEveryColourVision) {
    std::vector<SpriteDrawing> all = SpriteFactory::catalogue();
    Rendered ring(sprite(all, "CircleRing"));
    Rendered cross(sprite(all, "WrongCross"));
    Rendered heart(sprite(all, "HeartRed"));
    Rendered lost(sprite(all, "HeartWhite"));
    Rendered dot(sprite(all, "DotBlack"));
    Rendered found(sprite(all, "Dotwhite"));
    Rgb band = pixel(ring, 60 + 52, 60);
    // Column 119, the last one of the 120 px sprite, where the outer edge of the ring is sampled.
    Rgb edge = pixel(ring, 60 + 59, 60);
    EXPECT_GE(worstDelta(band, edge), 40);
    // Grass, bright grass, sea and sand of the pack's grounds.
    for (uint32_t ground : {0x8fd17au, 0x6cbf5du, 0x2fa6d9u, 0xf6dc9bu}) {
        Rgb g{uint8_t(ground >> 16), uint8_t(ground >> 8), uint8_t(ground)};
        // One of the ring's two colours is enough to show it against a ground. Since the larger of
        // two worst cases is taken, that same colour has to clear 30 under every vision; band and
        // edge cannot take turns.
        EXPECT_GE(std::max(worstDelta(band, g), worstDelta(edge, g)), 30) << std::hex << ground;
    }
    // These marks differ in shape, so their average colours are compared rather than single
    // points.
    EXPECT_GE(worstDelta(meanOpaque(ring), meanOpaque(cross)), 20);
    EXPECT_GE(worstDelta(meanOpaque(heart), meanOpaque(lost)), 20);
    EXPECT_GE(worstDelta(meanOpaque(dot), meanOpaque(found)), 20);
}

// Share of the points around a ring's middle line that are transparent: what makes the missed
// outline dashed whatever the colours.
double openShare(const Rendered& s, double centre, double radius) {
    int open = 0;
    // One sample each half degree. At radius 68 the circle is about 427 px long, so samples fall
    // roughly 0.6 px apart and no gap is stepped over; some pixels are counted twice.
    const int samples = 720;
    for (int i = 0; i < samples; ++i) {
        double a = 2 * M_PI * i / samples;
        int x = int(std::lround(centre + radius * std::cos(a)));
        int y = int(std::lround(centre + radius * std::sin(a)));
        // Only full transparency counts as open, so the soft ends of a dash count as drawn.
        if (s.alpha(x, y) == 0) ++open;
    }
    return double(open) / samples;
}

TEST(SpriteFactory, MissedOutlineIsDashedWhereTheFoundRingIsSolid) {
    std::vector<SpriteDrawing> all = SpriteFactory::catalogue();
    Rendered missed(sprite(all, "MissedRing"));
    Rendered ring(sprite(all, "CircleRing"));
    EXPECT_EQ(openShare(ring, 60, 52), 0);
    double gaps = openShare(missed, 80, 68);
    // Of the 720 samples, more than 180 and fewer than 432 must be open: enough to read as dashes,
    // but not so many that the outline falls apart.
    EXPECT_GT(gaps, 0.25);
    EXPECT_LT(gaps, 0.6);
    // The middle of the first dash: its light core against its dark edge, under every
    // simulated vision.
    double a = 13.0 / 68;
    // The angle is 13 px of arc at radius 68, about 0.19 radians. Radius 68 then lands on pixel
    // (147, 93) and radius 74 on (153, 94).
    auto at = [&](double r) {
        return std::pair{int(std::lround(80 + r * std::cos(a))), int(std::lround(80 + r * std::sin(a)))};
    };
    auto [cx, cy] = at(68);
    auto [ex, ey] = at(68 + 6);
    Rgb core = pixel(missed, cx, cy);
    Rgb edge = pixel(missed, ex, ey);
    // Both points must be opaque for the colours read above to be the real ones and not darkened
    // by alpha.
    EXPECT_EQ(missed.alpha(cx, cy), 255);
    EXPECT_EQ(missed.alpha(ex, ey), 255);
    EXPECT_GE(worstDelta(core, edge), 40);
}

TEST(SpriteFactory, RenderingIsDeterministic) {
    std::vector<SpriteDrawing> all = SpriteFactory::catalogue();
    Rendered a(sprite(all, "TitleDefault"));
    Rendered b(sprite(all, "TitleDefault"));
    // 320 is the height of TitleDefault in the size table and must change with it. Two separate
    // renders are compared byte for byte over all rows.
    size_t bytes = size_t(cairo_image_surface_get_stride(a.surface)) * 320;
    EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(a.surface), cairo_image_surface_get_data(b.surface), bytes));
}

// Level relative to a full scale of 1.0: a peak of 0.5 gives about -6 dB, and -3 dB is a peak of
// about 0.71. Silent or empty input gives minus infinity, which no expected level matches.
double peakDb(const std::vector<double>& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return 20 * std::log10(peak);
}

TEST(SoundSynth, EveryClipHasItsLengthAndLevel) {
    struct Expect {
        double minSeconds;
        double maxSeconds;
        double peakDb;
    };
    const std::map<std::string, Expect> expected = {
        {"Click", {0.04, 0.1, -3}},   {"Win", {1.2, 1.8, -3}},         {"Lose", {1.0, 1.5, -3}},
        {"truediff", {0.3, 0.5, -3}}, {"wrongdiff", {0.25, 0.45, -3}}, {"GameAward", {0.6, 1.0, -3}},
        {"Splash", {1.2, 1.8, -3}},   {"Music", {16, 32, -12}},
    };
    std::vector<SoundClip> clips = SoundSynth::all();
    // The lookup in the loop rejects unknown names, while this count catches clips that are
    // absent; a new clip needs a row in the table.
    ASSERT_EQ(clips.size(), expected.size());
    for (const SoundClip& c : clips) {
        auto e = expected.find(c.name);
        ASSERT_NE(e, expected.end()) << c.name;
        double seconds = double(c.samples.size()) / WavFile::sampleRate;
        EXPECT_GE(seconds, e->second.minSeconds) << c.name;
        EXPECT_LE(seconds, e->second.maxSeconds) << c.name;
        // The tolerance of 0.05 dB is about 0.6 % of the peak.
        EXPECT_NEAR(peakDb(c.samples), e->second.peakDb, 0.05) << c.name;
        if (!c.loops) {
            // One-shots end in silence, so stopping them never clicks.
            EXPECT_LT(std::abs(c.samples.back()), 1e-3) << c.name;
        }
    }
}

TEST(SoundSynth, MusicLoopHasNoSeam) {
    std::vector<double> music = SoundSynth::music();
    // Scaled in place first, because the energy threshold below is an absolute level and depends
    // on the final volume.
    SoundSynth::normalise(music, SoundSynth::musicPeakDb);
    // The step from the last sample to the first is no bigger than the steps inside the
    // tune, and the tune is not faded to silence at either end.
    double largestStep = 0;
    for (size_t i = 1; i < music.size(); ++i) largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), largestStep);
    double edgeEnergy = 0;
    // Takes 4410 samples from each end, a tenth of a second at 44100 Hz, hence the division by
    // 8820 for the mean. The tune must be at least that long.
    for (size_t i = 0; i < 4410; ++i) edgeEnergy += std::abs(music[i]) + std::abs(music[music.size() - 1 - i]);
    EXPECT_GT(edgeEnergy / 8820, 0.005);
}

TEST(WavFile, WritesMono16BitPcmThatReadsBack) {
    TempFolder dir("dw-wav");
    std::string path = dir.file("t.wav");
    // The last sample lies beyond full scale on purpose: it must come back as 1.0, clamped rather
    // than wrapped round to a negative value.
    std::vector<double> samples = {0.0, 0.5, -0.5, 1.0, -1.0, 2.0};
    std::string error;
    ASSERT_TRUE(WavFile::write(path, samples, error)) << error;
    // A 44-byte header and two bytes a sample, so six samples make 56 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2 * samples.size());
    std::vector<double> back;
    int rate = 0;
    ASSERT_TRUE(WavFile::read(path, back, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(back.size(), samples.size());
    // One 16-bit step is about 0.00003, so the tolerance allows for rounding by a few steps and no
    // more.
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(back[i], std::clamp(samples[i], -1.0, 1.0), 1e-4);
}

}  // namespace
}  // namespace dw
