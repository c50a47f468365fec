#include "tools/levelgen/ObjectCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

#include <array>
#include <cstddef>

namespace dw {

namespace {

// The pack's palette: warm, saturated, friendly.
constexpr uint32_t red = 0xe8505b, orange = 0xf59e42, yellow = 0xf9d648, lime = 0x9bd35a, green = 0x4caf6a,
                   teal = 0x2bb3a3, sky = 0x5bc0eb, blue = 0x3d7dd8, purple = 0x8e6ccf, pink = 0xf48fb1,
                   brown = 0xa8734a, cream = 0xfff3d6, white = 0xffffff, grey = 0x9aa5b1, sand = 0xf2cf8a,
                   darkGreen = 0x2f8f57, navyLight = 0x4a5290, coral = 0xff7f6e, mint = 0x9fe3c8, lilac = 0xc9a7f0;

std::array<KindInfo, size_t(ObjectKind::Count)> makeTable() {
    std::array<KindInfo, size_t(ObjectKind::Count)> t;
    auto set = [&](ObjectKind k, KindInfo i) { t[size_t(k)] = std::move(i); };
    set(ObjectKind::House, {"house",
                            1.05,
                            true,
                            false,
                            0xf,
                            {cream, yellow, pink, sky, mint, lilac},
                            {red, blue, brown, purple, orange},
                            {brown, red, teal, blue}});
    set(ObjectKind::TreeRound,
        {"tree", 1.3, true, true, 0x3, {green, lime, darkGreen}, {brown}, {red, orange, yellow, pink}});
    set(ObjectKind::PineTree,
        {"pine tree", 1.6, true, false, 0x3, {darkGreen, green, teal}, {brown}, {red, yellow, sky, pink}});
    set(ObjectKind::Flower,
        {"flower", 1.6, true, false, 0x1, {red, pink, purple, yellow, orange, sky}, {green}, {yellow, orange, white}});
    set(ObjectKind::Bush,
        {"bush", 0.7, true, false, 0x1, {green, lime, darkGreen}, {green}, {red, purple, pink, yellow}});
    set(ObjectKind::Cloud, {"cloud", 0.6, false, false, 0, {white, 0xf2f6ff}, {white}, {white}});
    set(ObjectKind::Sun, {"sun", 1.0, false, false, 0x1, {yellow}, {orange}, {orange, 0xffb347}});
    set(ObjectKind::Bird,
        {"bird", 0.7, false, true, 0x1, {sky, red, yellow, blue, pink, orange}, {blue, purple, teal, brown}, {orange}});
    set(ObjectKind::Car, {"car",
                          0.55,
                          true,
                          true,
                          0x7,
                          {red, blue, yellow, green, orange, purple, teal},
                          {white, yellow, navyLight},
                          {orange, red, sky, yellow}});
    set(ObjectKind::Balloon,
        {"balloon", 1.5, false, true, 0x1, {red, yellow, blue, pink, purple, orange, green}, {white, yellow}, {white}});
    set(ObjectKind::Kite, {"kite",
                           1.4,
                           false,
                           true,
                           0x1,
                           {red, yellow, blue, green, purple, orange},
                           {yellow, white, sky},
                           {red, blue, pink}});
    set(ObjectKind::Butterfly, {"butterfly",
                                0.8,
                                false,
                                false,
                                0x1,
                                {orange, pink, purple, sky, yellow},
                                {yellow, lilac, blue, red},
                                {white, yellow}});
    set(ObjectKind::Fish, {"fish",
                           0.6,
                           false,
                           true,
                           0x1,
                           {orange, yellow, pink, red, sky, lime, purple},
                           {red, orange, blue, purple, teal},
                           {white, blue}});
    set(ObjectKind::Starfish,
        {"starfish", 1.0, true, false, 0x1, {orange, pink, coral, yellow, red}, {orange}, {white, red}});
    set(ObjectKind::Shell, {"shell", 0.85, true, false, 0x1, {pink, cream, sand, lilac}, {coral, pink}, {white}});
    set(ObjectKind::Seaweed, {"seaweed", 2.0, true, true, 0, {green, darkGreen, teal, lime}, {green}, {green}});
    set(ObjectKind::Bubble, {"bubble", 1.0, false, false, 0, {sky, white}, {white}, {white}});
    set(ObjectKind::Crab, {"crab", 0.7, true, true, 0x1, {red, orange, coral}, {red}, {white}});
    set(ObjectKind::Jellyfish,
        {"jellyfish", 1.2, false, false, 0x1, {pink, lilac, purple, sky}, {lilac, pink}, {white}});
    set(ObjectKind::Planet, {"planet",
                             1.0,
                             false,
                             false,
                             0x3,
                             {orange, teal, pink, purple, sky, lime, red},
                             {yellow, cream, lilac, sky},
                             {white}});
    set(ObjectKind::Star, {"star", 1.0, false, false, 0x1, {yellow, 0xffe680, orange}, {yellow}, {white}});
    set(ObjectKind::Rocket,
        {"rocket", 1.8, false, false, 0x7, {white, cream, 0xdde6f0}, {red, blue, orange, purple}, {yellow, teal, red}});
    set(ObjectKind::Ufo,
        {"ufo", 0.6, false, false, 0x1, {grey, lime, purple, teal, pink}, {grey, purple}, {yellow, red, lime}});
    set(ObjectKind::Moon, {"moon", 1.0, false, true, 0x1, {0xfff0a8, yellow, cream}, {yellow}, {white}});
    set(ObjectKind::Cup, {"cup",
                          0.9,
                          true,
                          true,
                          0x3,
                          {red, blue, yellow, teal, pink, green, white},
                          {white, cream, sky},
                          {red, pink, orange, purple}});
    set(ObjectKind::Teapot, {"teapot",
                             0.8,
                             true,
                             true,
                             0x3,
                             {teal, red, blue, yellow, pink, white, purple},
                             {white, cream, yellow},
                             {white, red, blue}});
    set(ObjectKind::Apple, {"apple", 1.05, true, true, 0x1, {red, lime, yellow, green}, {green}, {white}});
    set(ObjectKind::Jar, {"jar",
                          1.25,
                          true,
                          false,
                          0x1,
                          {red, orange, purple, yellow, pink, brown},
                          {red, blue, green, orange},
                          {red, blue, green}});
    set(ObjectKind::Cupcake, {"cupcake",
                              1.0,
                              true,
                              false,
                              0x3,
                              {pink, white, lilac, mint, cream, yellow},
                              {sky, yellow, pink, lime},
                              {red, blue, yellow, green}});
    set(ObjectKind::Mushroom, {"mushroom", 1.0, true, false, 0x1, {red, orange, brown, purple}, {cream}, {white}});
    set(ObjectKind::Snowman, {"snowman",
                              1.5,
                              true,
                              true,
                              0x7,
                              {navyLight, red, purple, 0x33363f},
                              {white},
                              {red, blue, green, orange, yellow}});
    set(ObjectKind::Snowflake, {"snowflake", 1.0, false, false, 0, {white, 0xdff4ff}, {white}, {white}});
    set(ObjectKind::Barn, {"barn", 0.95, true, false, 0x3, {red, 0xc8403f, brown, orange}, {white, cream}, {white}});
    set(ObjectKind::Sheep, {"sheep", 0.75, true, true, 0x1, {white, cream, 0xf0eae0}, {0x4a4458, brown}, {yellow}});
    set(ObjectKind::Haystack, {"haystack", 0.75, true, false, 0, {yellow, sand, 0xf2c14e}, {brown}, {brown}});
    set(ObjectKind::Building, {"building",
                               1.9,
                               true,
                               true,
                               0x7,
                               {blue, purple, teal, 0x5562a8, 0x7a5aa8, 0x3a7fa3},
                               {grey},
                               {red, orange, teal, pink}});
    set(ObjectKind::StreetLamp,
        {"street lamp", 3.0, true, false, 0x1, {navyLight, teal, 0x3b4766}, {0x3b4766, grey}, {yellow}});
    set(ObjectKind::Cactus,
        {"cactus", 1.4, true, true, 0x3, {green, darkGreen, teal, lime}, {green}, {pink, red, yellow, purple}});
    set(ObjectKind::Pyramid, {"pyramid", 0.6, true, true, 0x1, {sand, 0xf5d599, 0xe9b96e}, {sand}, {brown}});
    set(ObjectKind::PalmTree, {"palm tree", 1.5, true, true, 0x1, {green, darkGreen, lime}, {brown}, {brown}});
    set(ObjectKind::Ball,
        {"ball", 1.0, true, false, 0x1, {red, blue, yellow, green, purple, orange}, {white, yellow}, {sky, red, blue}});
    set(ObjectKind::ToyBlock,
        {"toy block", 1.0, true, false, 0x1, {red, blue, yellow, green, orange, purple}, {white}, {white, yellow}});
    set(ObjectKind::Duck, {"duck", 0.9, true, true, 0x1, {yellow, 0xffe066, white}, {orange}, {red, blue, pink}});
    set(ObjectKind::Boat,
        {"boat", 1.1, false, true, 0x3, {red, blue, yellow, teal, orange}, {white, cream}, {red, yellow, green}});
    set(ObjectKind::Umbrella,
        {"umbrella", 1.3, true, false, 0x1, {red, blue, yellow, teal, pink, orange}, {white, yellow}, {white}});
    set(ObjectKind::Sandcastle, {"sandcastle", 0.9, true, true, 0x3, {sand, 0xf5d599}, {sand}, {red, blue, green}});
    set(ObjectKind::Bucket, {"bucket",
                             1.0,
                             true,
                             false,
                             0x1,
                             {red, blue, yellow, green, pink, teal},
                             {yellow, white},
                             {white, yellow, orange}});
    set(ObjectKind::Present, {"present",
                              1.0,
                              true,
                              false,
                              0x3,
                              {red, blue, green, purple, pink, teal, orange},
                              {yellow, white, 0xf2b233},
                              {white}});
    set(ObjectKind::Chicken, {"chicken", 1.0, true, true, 0x1, {white, cream, 0xf2c38b, brown}, {white}, {red}});
    set(ObjectKind::Pumpkin, {"pumpkin", 0.8, true, true, 0x1, {orange, 0xf28c28, yellow}, {green}, {green}});
    set(ObjectKind::Robot,
        {"robot", 1.3, true, false, 0x3, {grey, sky, teal, 0xc0cad8, lime, orange}, {navyLight, grey}, {red}});
    set(ObjectKind::Ladybug, {"ladybug", 0.8, true, false, 0x1, {red, orange, yellow, coral}, {red}, {red}});
    set(ObjectKind::Owl, {"owl", 1.2, true, false, 0x1, {brown, 0x8a6a9a, 0xb07a4a, grey}, {cream, sand}, {orange}});
    set(ObjectKind::Rock, {"rock", 0.6, true, true, 0, {grey, 0xb3a79b, 0x8c96a3}, {grey}, {grey}});
    set(ObjectKind::WallClock,
        {"wall clock", 1.0, false, true, 0x1, {red, blue, teal, yellow, purple, orange}, {cream}, {red, orange}});
    set(ObjectKind::PottedPlant, {"potted plant",
                                  1.3,
                                  true,
                                  true,
                                  0x1,
                                  {0xd9774b, blue, yellow, teal, pink},
                                  {green},
                                  {red, pink, purple, yellow}});
    set(ObjectKind::Coral, {"coral", 1.2, true, true, 0, {coral, pink, orange, purple, red, yellow}, {coral}, {coral}});
    set(ObjectKind::Fence, {"fence", 0.6, true, false, 0x1, {white, cream, brown, sand}, {white}, {white}});
    set(ObjectKind::Comet, {"comet", 0.5, false, true, 0, {yellow, 0xfff0a8, sky, pink}, {white}, {white}});
    set(ObjectKind::Satellite, {"satellite", 0.6, false, false, 0x1, {grey, 0xc0cad8, yellow}, {blue, teal}, {red}});
    t[size_t(ObjectKind::Sun)].celestial = true;
    t[size_t(ObjectKind::Moon)].celestial = true;
    for (ObjectKind k : {ObjectKind::Cloud, ObjectKind::Bird, ObjectKind::Star, ObjectKind::Snowflake}) {
        t[size_t(k)].filler = true;
    }
    return t;
}

}  // namespace

const KindInfo& ObjectCatalogue::info(ObjectKind kind) {
    static const std::array<KindInfo, size_t(ObjectKind::Count)> table = makeTable();
    return table[size_t(kind)];
}

const KindInfo& ObjectCatalogue::info(ObjectKind kind, int art) {
    if (art < 0) return info(kind);
    static const std::vector<KindInfo> drawn = [] {
        std::vector<KindInfo> out;
        for (const ArtKind& a : ArtLibrary::instance().kinds()) {
            KindInfo i{a.name.c_str(), a.aspect(), a.grounded(), a.mirrorable, 0, a.mains, a.seconds, a.accents};
            if (i.seconds.empty()) i.seconds = {a.mains.front()};
            if (i.accents.empty()) i.accents = {a.mains.front()};
            i.celestial = a.celestial;
            i.filler = a.filler;
            out.push_back(std::move(i));
        }
        return out;
    }();
    return drawn[size_t(art)];
}

const KindInfo* ObjectCatalogue::byName(const std::string& name) {
    for (int k = 0; k < int(ObjectKind::Count); ++k) {
        if (name == info(ObjectKind(k)).name) return &info(ObjectKind(k));
    }
    int art = ArtLibrary::instance().find(name);
    return art >= 0 ? &info(ObjectKind::Count, art) : nullptr;
}

const ArtKind* ObjectCatalogue::drawingByName(const std::string& name) {
    int art = ArtLibrary::instance().find(name);
    return art >= 0 ? &ArtLibrary::instance().kind(art) : nullptr;
}

}  // namespace dw
