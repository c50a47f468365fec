// Writes the PNG fuzzer's seeds: small valid pictures in every colour type and bit depth, both
// interlace methods, each row filter and the ancillary chunks libspng reads. The repository
// keeps no binary files, so they are encoded here at build time. Every seed is decoded again
// before it is written: a seed that does not decode would start the fuzzer nowhere.
#include <spng.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One picture to encode. The defaults describe a plain 8-bit RGB picture of 7 x 5, so seeds() sets
// only what a given seed is meant to vary.
struct Seed {
    std::string name;
    int colour = SPNG_COLOR_TYPE_TRUECOLOR;
    int depth = 8;
    int interlace = SPNG_INTERLACE_NONE;
    uint32_t width = 7;
    uint32_t height = 5;
    int filter = SPNG_FILTER_CHOICE_ALL;
    bool transparency = false;
    bool ancillary = false;
};

// Samples per pixel, needed for the row size. The default covers grey and palette pictures, which
// store one grey value or one index per pixel.
int channels(int colour) {
    switch (colour) {
        case SPNG_COLOR_TYPE_TRUECOLOR:
            return 3;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            return 4;
        default:
            return 1;
    }
}

// A pattern that changes along and across rows, so every filter has something to do. Palette
// indices stay below the palette size.
std::vector<uint8_t> pixels(const Seed& seed, size_t& rowBytes) {
    // Pixels are packed without gaps and only the row end is padded to a whole byte: 7 grey pixels
    // of 4 bits are 28 bits, and (28 + 7) / 8 gives 4 bytes.
    rowBytes = (size_t(seed.width) * channels(seed.colour) * seed.depth + 7) / 8;
    std::vector<uint8_t> out(rowBytes * seed.height);
    for (uint32_t y = 0; y < seed.height; ++y)
        for (size_t x = 0; x < rowBytes; ++x) out[y * rowBytes + x] = uint8_t(x * 37 + y * 91 + (x ^ y) * 13);
    return out;
}

// Gives every index the bit depth can express an entry, 16 at depth 4 for example, so any byte
// from pixels() is a valid group of indices. The histogram comes after the palette because PNG
// allows one only beside a palette.
void addPalette(spng_ctx* ctx, const Seed& seed) {
    spng_plte plte{};
    plte.n_entries = seed.depth == 8 ? 256 : 1u << seed.depth;
    for (uint32_t i = 0; i < plte.n_entries; ++i)
        plte.entries[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3), 255};
    spng_set_plte(ctx, &plte);
    if (seed.ancillary) {
        spng_hist hist{};
        for (uint32_t i = 0; i < plte.n_entries; ++i) hist.frequency[i] = uint16_t(i + 1);
        spng_set_hist(ctx, &hist);
    }
}

// Sets the grey or RGB value that counts as transparent, or alpha values for a palette. The
// samples must fit the bit depth, so they derive from its maximum: at depth 8 top is 255 and grey
// becomes 85.
void addTransparency(spng_ctx* ctx, const Seed& seed) {
    spng_trns trns{};
    uint16_t top = uint16_t((1u << seed.depth) - 1);
    trns.gray = top / 3;
    trns.red = top / 2;
    trns.green = top / 4;
    trns.blue = top;
    if (seed.colour == SPNG_COLOR_TYPE_INDEXED) {
        // Alpha entries belong to the first palette indices in order; PNG treats the indices after
        // them as opaque.
        trns.n_type3_entries = 3;
        trns.type3_alpha[0] = 0;
        trns.type3_alpha[1] = 128;
        trns.type3_alpha[2] = 255;
    }
    spng_set_trns(ctx, &trns);
}

void addAncillary(spng_ctx* ctx, const Seed& seed) {
    // The integer setters take the value times 100000, so 45455 means a gamma of 0.45455.
    spng_set_gama_int(ctx, 45455);
    spng_chrm_int chrm{31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
    spng_set_chrm_int(ctx, &chrm);
    spng_phys phys{2835, 2835, 1};
    spng_set_phys(ctx, &phys);
    spng_time time{2024, 5, 17, 12, 30, 0};
    spng_set_time(ctx, &time);
    spng_offs offs{10, -20, 0};
    spng_set_offs(ctx, &offs);
    spng_sbit sbit{};
    // Significant bits may not exceed the sample depth, so 16-bit samples claim 12 and others
    // their full depth. Palette colours always have 8-bit samples, whatever the index depth, hence
    // the separate case below.
    uint8_t significant = uint8_t(seed.depth == 16 ? 12 : seed.depth);
    if (seed.colour == SPNG_COLOR_TYPE_INDEXED) significant = 8;
    sbit.grayscale_bits = sbit.red_bits = sbit.green_bits = sbit.blue_bits = sbit.alpha_bits = significant;
    spng_set_sbit(ctx, &sbit);
    spng_bkgd bkgd{};
    // Index 1 exists in even the smallest palette, which has two entries. The other fields serve
    // the grey and RGB colour types.
    bkgd.plte_index = 1;
    bkgd.gray = bkgd.red = bkgd.green = bkgd.blue = 1;
    spng_set_bkgd(ctx, &bkgd);

    // Static storage keeps these pointers valid after the function returns, since encoding happens
    // later in encode(). The arrays are not const because the libspng structs hold plain char
    // pointers.
    static char title[] = "Title", software[] = "Software", comment[] = "Comment";
    static char titleText[] = "seed", softwareText[] = "png seed writer", commentText[] = "a longer text, compressed";
    static char language[] = "en", translated[] = "Comment";
    // One text for each of the three PNG text chunk types. Zeroing the array first leaves the
    // fields not set below at 0 or null.
    spng_text texts[3]{};
    std::strcpy(texts[0].keyword, title);
    texts[0].type = SPNG_TEXT;
    texts[0].length = std::strlen(titleText);
    texts[0].text = titleText;
    std::strcpy(texts[1].keyword, software);
    texts[1].type = SPNG_ZTXT;
    texts[1].length = std::strlen(softwareText);
    texts[1].text = softwareText;
    std::strcpy(texts[2].keyword, comment);
    texts[2].type = SPNG_ITXT;
    texts[2].length = std::strlen(commentText);
    texts[2].text = commentText;
    texts[2].language_tag = language;
    texts[2].translated_keyword = translated;
    spng_set_text(ctx, texts, 3);

    // A colour profile only on the grey seed: sRGB and iCCP exclude each other.
    if (seed.colour == SPNG_COLOR_TYPE_GRAYSCALE) {
        static char profile[96] = "a stand-in profile: libspng does not look inside it";
        spng_iccp iccp{};
        std::strcpy(iccp.profile_name, "seed profile");
        iccp.profile_len = sizeof profile;
        iccp.profile = profile;
        spng_set_iccp(ctx, &iccp);
    } else {
        spng_set_srgb(ctx, 0);
    }

    static char exifData[] = "MM\0*\0\0\0\x08\0\0";
    // The data contains NUL bytes, so its length comes from sizeof, less the terminator of the
    // literal: 10 bytes. strlen would stop after 2.
    spng_exif exif{sizeof exifData - 1, exifData};
    spng_set_exif(ctx, &exif);
}

// Encodes one seed in memory. rc carries a failure of the header, the encoding or the buffer
// hand-over past the remaining steps, so the context is freed on every path and error gets the
// text for the code.
bool encode(const Seed& seed, std::vector<uint8_t>& png, std::string& error) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, seed.filter);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    // This filter method is not the per-row filter choice set above.
    spng_ihdr ihdr{seed.width, seed.height, uint8_t(seed.depth), uint8_t(seed.colour), 0, 0, uint8_t(seed.interlace)};
    int rc = spng_set_ihdr(ctx, &ihdr);
    // The palette has to come before transparency and the ancillary chunks, because for palette
    // pictures both refer to its entries.
    if (seed.colour == SPNG_COLOR_TYPE_INDEXED) addPalette(ctx, seed);
    if (seed.transparency) addTransparency(ctx, seed);
    if (seed.ancillary) addAncillary(ctx, seed);
    size_t rowBytes = 0;
    std::vector<uint8_t> image = pixels(seed, rowBytes);
    // SPNG_FMT_PNG means the pixels already have the layout the header describes, as pixels()
    // builds them. Finalizing writes the end chunk, which completes the file before its buffer is
    // fetched.
    if (rc == 0) rc = spng_encode_image(ctx, image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t length = 0;
    void* buffer = nullptr;
    if (rc == 0) buffer = spng_get_png_buffer(ctx, &length, &rc);
    if (buffer) {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        png.assign(bytes, bytes + length);
        std::free(buffer);  // the caller owns the buffer libspng hands out
    }
    spng_ctx_free(ctx);
    if (rc != 0) error = spng_strerror(rc);
    return rc == 0;
}

// Decodes to 8-bit RGBA and discards the pixels; only success counts. If an early step fails, size
// stays 0 and the decode is skipped.
bool decodes(const std::vector<uint8_t>& png, std::string& error) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    int rc = spng_set_png_buffer(ctx, png.data(), png.size());
    size_t size = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> out(size);
    // SPNG_DECODE_TRNS applies the transparency chunk to the alpha channel, so the seeds that have
    // one are checked with it in use.
    if (rc == 0) rc = spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(ctx);
    if (rc != 0) error = spng_strerror(rc);
    return rc == 0;
}

// Builds 44 seeds: 30 for the formats with and without interlacing, 5 filters, 5 with
// transparency, 3 with ancillary chunks and a single pixel. Names must stay unique, since main()
// turns each into a file name and overwrites an existing file.
std::vector<Seed> seeds() {
    struct Kind {
        const char* name;
        int colour;
        std::vector<int> depths;
    };
    // The depths are the ones PNG permits for each colour type; another pairing would make an
    // invalid header.
    const Kind kinds[] = {{"gray", SPNG_COLOR_TYPE_GRAYSCALE, {1, 2, 4, 8, 16}},
                          {"rgb", SPNG_COLOR_TYPE_TRUECOLOR, {8, 16}},
                          {"palette", SPNG_COLOR_TYPE_INDEXED, {1, 2, 4, 8}},
                          {"grayalpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, {8, 16}},
                          {"rgba", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {8, 16}}};
    std::vector<Seed> out;
    for (const Kind& kind : kinds)
        for (int depth : kind.depths)
            for (int interlace : {SPNG_INTERLACE_NONE, SPNG_INTERLACE_ADAM7}) {
                Seed s;
                s.name = std::string(kind.name) + std::to_string(depth) + (interlace ? "-adam7" : "");
                s.colour = kind.colour;
                s.depth = depth;
                s.interlace = interlace;
                out.push_back(s);
            }
    const std::pair<const char*, int> filters[] = {{"none", SPNG_FILTER_CHOICE_NONE},
                                                   {"sub", SPNG_FILTER_CHOICE_SUB},
                                                   {"up", SPNG_FILTER_CHOICE_UP},
                                                   {"average", SPNG_FILTER_CHOICE_AVG},
                                                   {"paeth", SPNG_FILTER_CHOICE_PAETH}};
    // Forces a single filter on all rows, where the other seeds leave the choice to the encoder.
    for (auto [name, filter] : filters) {
        Seed s;
        s.name = std::string("rgba8-filter-") + name;
        s.colour = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        s.width = 9;
        s.height = 6;
        s.filter = filter;
        out.push_back(s);
    }
    // Only colour types without an alpha channel appear here, as PNG forbids a transparency chunk
    // beside one.
    for (auto [name, colour, depth] :
         {std::tuple{"gray8", SPNG_COLOR_TYPE_GRAYSCALE, 8}, std::tuple{"gray16", SPNG_COLOR_TYPE_GRAYSCALE, 16},
          std::tuple{"rgb8", SPNG_COLOR_TYPE_TRUECOLOR, 8}, std::tuple{"rgb16", SPNG_COLOR_TYPE_TRUECOLOR, 16},
          std::tuple{"palette4", SPNG_COLOR_TYPE_INDEXED, 4}}) {
        Seed s;
        s.name = std::string(name) + "-trns";
        s.colour = colour;
        s.depth = depth;
        s.transparency = true;
        out.push_back(s);
    }
    // Each reaches a different branch: rgb8 carries sRGB, palette8 adds the histogram, and gray16
    // carries the colour profile and 12 significant bits.
    for (auto [name, colour, depth] :
         {std::tuple{"rgb8", SPNG_COLOR_TYPE_TRUECOLOR, 8}, std::tuple{"palette8", SPNG_COLOR_TYPE_INDEXED, 8},
          std::tuple{"gray16", SPNG_COLOR_TYPE_GRAYSCALE, 16}}) {
        Seed s;
        s.name = std::string(name) + "-chunks";
        s.colour = colour;
        s.depth = depth;
        s.ancillary = true;
        out.push_back(s);
    }
    Seed single;
    single.name = "rgba8-1x1";
    single.colour = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    single.width = single.height = 1;
    out.push_back(single);
    return out;
}

}  // namespace

// Returns 2 for wrong usage and 1 at the first seed that cannot be made, checked or written, which
// leaves the seeds written before it in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is no error, so a repeated run replaces its seeds.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    for (const Seed& seed : seeds()) {
        std::vector<uint8_t> png;
        std::string error;
        // decodes() runs only after a successful encode, so error holds the text of whichever step
        // failed.
        if (!encode(seed, png, error) || !decodes(png, error)) {
            std::fprintf(stderr, "seed %s: %s\n", seed.name.c_str(), error.c_str());
            return 1;
        }
        std::filesystem::path path = folder / (seed.name + ".png");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // A failed open also ends here, because the write does not clear the stream's error state.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
