#include "tools/levelgen/ThemeCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace dw {

namespace {

using K = ObjectKind;
using Z = Zone;

std::array<Theme, size_t(ThemeId::Count)> makeThemes() {
    std::array<Theme, size_t(ThemeId::Count)> t;
    t[size_t(ThemeId::Town)] = {"town",
                                0.50,
                                0,
                                {},
                                false,
                                {{K::House, Z::Ground, 3, 150, 190, 5},
                                 {K::TreeRound, Z::Ground, 3, 110, 150, 8},
                                 {K::PineTree, Z::Ground, 1, 70, 100, 4},
                                 {K::Bush, Z::Ground, 2, 80, 120, 6},
                                 {K::Flower, Z::Ground, 2, 42, 56, 10},
                                 {K::Car, Z::Road, 2, 130, 170, 4},
                                 {K::StreetLamp, Z::Ground, 1, 40, 50, 3},
                                 {K::Fence, Z::Ground, 1, 110, 140, 3},
                                 {K::Cloud, Z::Sky, 2, 130, 200, 5},
                                 {K::Sun, Z::Sky, 0.6, 110, 140, 1},
                                 {K::Bird, Z::Sky, 1.5, 50, 70, 5},
                                 {K::Balloon, Z::Sky, 1, 50, 70, 4},
                                 {K::Kite, Z::Sky, 0.6, 60, 80, 2}}};
    t[size_t(ThemeId::Town)].roadTop = 0.76;
    t[size_t(ThemeId::Town)].roadBottom = 0.83;
    t[size_t(ThemeId::Garden)] = {"garden",
                                  0.42,
                                  0,
                                  {},
                                  false,
                                  {{K::Flower, Z::Ground, 5, 46, 64, 16},
                                   {K::Bush, Z::Ground, 2, 90, 130, 5},
                                   {K::TreeRound, Z::Ground, 1.5, 130, 170, 3},
                                   {K::Mushroom, Z::Ground, 1.5, 50, 80, 6},
                                   {K::Butterfly, Z::Sky, 2, 55, 75, 6},
                                   {K::Ladybug, Z::Ground, 1.5, 40, 56, 5},
                                   {K::Fence, Z::Ground, 1, 120, 150, 3},
                                   {K::PottedPlant, Z::Ground, 1, 60, 80, 4},
                                   {K::Bird, Z::Sky, 1, 50, 65, 4},
                                   {K::Cloud, Z::Sky, 1.5, 120, 180, 4},
                                   {K::Sun, Z::Sky, 0.6, 100, 130, 1},
                                   {K::Pumpkin, Z::Ground, 0.8, 60, 80, 3}}};
    t[size_t(ThemeId::Beach)] = {"beach",
                                 0.56,
                                 0.36,
                                 {},
                                 false,
                                 {{K::PalmTree, Z::Ground, 2, 150, 200, 3},
                                  {K::Umbrella, Z::Ground, 2, 120, 160, 3},
                                  {K::Ball, Z::Ground, 2, 60, 80, 4},
                                  {K::Bucket, Z::Ground, 2, 55, 75, 4},
                                  {K::Sandcastle, Z::Ground, 1.5, 120, 160, 2},
                                  {K::Shell, Z::Ground, 2, 45, 60, 6},
                                  {K::Starfish, Z::Ground, 2, 50, 65, 6},
                                  {K::Crab, Z::Ground, 1.5, 60, 80, 4},
                                  {K::Boat, Z::Sea, 2, 100, 140, 4},
                                  {K::Duck, Z::Sea, 0.6, 50, 64, 2},
                                  {K::Cloud, Z::Sky, 2, 130, 190, 4},
                                  {K::Sun, Z::Sky, 0.7, 100, 130, 1},
                                  {K::Bird, Z::Sky, 1.5, 50, 66, 5}}};
    t[size_t(ThemeId::UnderSea)] = {"under the sea",
                                    0.80,
                                    0,
                                    {},
                                    false,
                                    {{K::Fish, Z::Water, 6, 70, 110, 16},
                                     {K::Jellyfish, Z::Water, 2, 60, 90, 5},
                                     {K::Bubble, Z::Water, 1.5, 28, 46, 8},
                                     {K::Seaweed, Z::Ground, 2, 50, 70, 8},
                                     {K::Coral, Z::Ground, 2, 70, 100, 6},
                                     {K::Starfish, Z::Ground, 1.5, 50, 70, 5},
                                     {K::Shell, Z::Ground, 1.5, 45, 60, 5},
                                     {K::Crab, Z::Ground, 1, 60, 80, 3},
                                     {K::Rock, Z::Ground, 1, 80, 120, 3}}};
    t[size_t(ThemeId::Space)] = {"space",
                                 1.0,
                                 0,
                                 {},
                                 false,
                                 {{K::Planet, Z::Sky, 3, 100, 170, 7},
                                  {K::Star, Z::Sky, 4, 40, 65, 18},
                                  {K::Rocket, Z::Sky, 1.5, 60, 80, 4},
                                  {K::Ufo, Z::Sky, 1.5, 110, 140, 4},
                                  {K::Moon, Z::Sky, 0.8, 90, 120, 1},
                                  {K::Comet, Z::Sky, 1, 110, 150, 3},
                                  {K::Satellite, Z::Sky, 1, 90, 120, 3}}};
    t[size_t(ThemeId::Kitchen)] = {"kitchen",
                                   0.62,
                                   0,
                                   {0.33},
                                   false,
                                   {{K::Cup, Z::Ground, 3, 70, 90, 8},
                                    {K::Teapot, Z::Ground, 2, 110, 140, 3},
                                    {K::Apple, Z::Ground, 2, 50, 65, 8},
                                    {K::Jar, Z::Shelf, 2, 60, 80, 6},
                                    {K::Jar, Z::Ground, 1, 60, 80, 3},
                                    {K::Cupcake, Z::Ground, 2, 60, 80, 6},
                                    {K::PottedPlant, Z::Shelf, 1, 60, 80, 3},
                                    {K::Cup, Z::Shelf, 1.5, 60, 80, 5},
                                    {K::WallClock, Z::Wall, 0.7, 90, 110, 1},
                                    {K::Pumpkin, Z::Ground, 0.6, 70, 90, 2}}};
    t[size_t(ThemeId::Forest)] = {"forest",
                                  0.50,
                                  0,
                                  {},
                                  false,
                                  {{K::PineTree, Z::Ground, 4, 90, 130, 10},
                                   {K::TreeRound, Z::Ground, 2, 120, 160, 5},
                                   {K::Mushroom, Z::Ground, 3, 50, 80, 8},
                                   {K::Owl, Z::Ground, 1, 55, 70, 3},
                                   {K::Bush, Z::Ground, 2, 80, 120, 5},
                                   {K::Rock, Z::Ground, 1, 70, 100, 3},
                                   {K::Flower, Z::Ground, 1, 42, 56, 6},
                                   {K::Butterfly, Z::Sky, 1, 50, 70, 4},
                                   {K::Bird, Z::Sky, 1, 50, 66, 4},
                                   {K::Cloud, Z::Sky, 1, 120, 170, 3},
                                   {K::Sun, Z::Sky, 0.5, 100, 130, 1}}};
    t[size_t(ThemeId::Winter)] = {"winter",
                                  0.52,
                                  0,
                                  {},
                                  true,
                                  {{K::Snowman, Z::Ground, 2, 80, 110, 5},
                                   {K::PineTree, Z::Ground, 3, 90, 130, 8},
                                   {K::House, Z::Ground, 1.5, 150, 180, 3},
                                   {K::Present, Z::Ground, 1.5, 60, 80, 5},
                                   {K::Snowflake, Z::Sky, 3, 36, 56, 14},
                                   {K::Cloud, Z::Sky, 1, 130, 180, 3},
                                   {K::Bird, Z::Sky, 0.5, 50, 64, 3},
                                   {K::Fence, Z::Ground, 1, 110, 140, 3},
                                   {K::Moon, Z::Sky, 0.5, 90, 110, 1}}};
    t[size_t(ThemeId::Farm)] = {"farm",
                                0.48,
                                0,
                                {},
                                false,
                                {{K::Barn, Z::Ground, 1, 170, 210, 1},
                                 {K::Sheep, Z::Ground, 3, 80, 110, 7},
                                 {K::Chicken, Z::Ground, 2, 50, 70, 6},
                                 {K::Haystack, Z::Ground, 1.5, 90, 120, 3},
                                 {K::Fence, Z::Ground, 2, 120, 150, 4},
                                 {K::TreeRound, Z::Ground, 1.5, 120, 160, 4},
                                 {K::Pumpkin, Z::Ground, 1.5, 60, 80, 5},
                                 {K::Flower, Z::Ground, 1, 42, 56, 6},
                                 {K::Cloud, Z::Sky, 2, 130, 190, 4},
                                 {K::Sun, Z::Sky, 0.7, 100, 130, 1},
                                 {K::Bird, Z::Sky, 1.2, 50, 66, 4}}};
    t[size_t(ThemeId::CityNight)] = {"city at night",
                                     0.66,
                                     0,
                                     {},
                                     false,
                                     {{K::Building, Z::Ground, 5, 110, 150, 9},
                                      {K::StreetLamp, Z::Ground, 2, 45, 55, 5},
                                      {K::Car, Z::Ground, 2, 130, 160, 4},
                                      {K::Moon, Z::Sky, 0.8, 90, 120, 1},
                                      {K::Star, Z::Sky, 3, 32, 48, 12},
                                      {K::Cloud, Z::Sky, 0.5, 120, 160, 2},
                                      {K::Ufo, Z::Sky, 0.3, 100, 120, 1},
                                      {K::Bush, Z::Ground, 1, 70, 100, 4},
                                      {K::TreeRound, Z::Ground, 1, 90, 120, 4},
                                      {K::Balloon, Z::Sky, 0.6, 46, 60, 3},
                                      {K::Fence, Z::Ground, 0.6, 100, 130, 2}}};
    t[size_t(ThemeId::Desert)] = {"desert",
                                  0.55,
                                  0,
                                  {},
                                  false,
                                  {{K::Cactus, Z::Ground, 4, 60, 90, 10},
                                   {K::Pyramid, Z::Ground, 1.5, 180, 240, 2},
                                   {K::PalmTree, Z::Ground, 1, 130, 170, 3},
                                   {K::Rock, Z::Ground, 2, 70, 100, 5},
                                   {K::Sun, Z::Sky, 0.8, 110, 140, 1},
                                   {K::Cloud, Z::Sky, 1, 120, 170, 3},
                                   {K::Bird, Z::Sky, 1, 50, 66, 4},
                                   {K::Flower, Z::Ground, 0.6, 42, 56, 4}}};
    t[size_t(ThemeId::ToyRoom)] = {"toy room",
                                   0.60,
                                   0,
                                   {0.30},
                                   false,
                                   {{K::ToyBlock, Z::Ground, 3, 60, 80, 8},
                                    {K::ToyBlock, Z::Shelf, 1, 50, 66, 4},
                                    {K::Ball, Z::Ground, 2, 60, 90, 5},
                                    {K::Duck, Z::Ground, 1.5, 60, 80, 4},
                                    {K::Robot, Z::Ground, 2, 70, 90, 4},
                                    {K::Present, Z::Ground, 1, 70, 90, 3},
                                    {K::Car, Z::Ground, 1.5, 100, 130, 3},
                                    {K::Balloon, Z::Wall, 1.5, 50, 66, 4},
                                    {K::Rocket, Z::Ground, 1, 50, 64, 2},
                                    {K::WallClock, Z::Wall, 0.6, 90, 110, 1},
                                    {K::Star, Z::Wall, 1, 40, 56, 5},
                                    {K::Boat, Z::Shelf, 1, 70, 90, 2},
                                    {K::Robot, Z::Shelf, 0.6, 50, 60, 2}}};
    t[size_t(ThemeId::Party)] = {"party",
                                 0.64,
                                 0,
                                 {},
                                 false,
                                 {{K::Balloon, Z::Wall, 4, 54, 72, 12},
                                  {K::Present, Z::Ground, 2.5, 70, 95, 6},
                                  {K::Cupcake, Z::Ground, 2, 60, 80, 6},
                                  {K::Cup, Z::Ground, 1.5, 66, 84, 5},
                                  {K::Star, Z::Wall, 1.5, 40, 56, 6},
                                  {K::Teapot, Z::Ground, 0.8, 100, 130, 2},
                                  {K::Apple, Z::Ground, 1, 50, 64, 4},
                                  {K::Kite, Z::Wall, 0.6, 60, 76, 2},
                                  {K::WallClock, Z::Wall, 0.4, 90, 100, 1}}};
    t[size_t(ThemeId::Harbour)] = {"harbour",
                                   0.58,
                                   0.38,
                                   {},
                                   false,
                                   {{K::Boat, Z::Sea, 2, 100, 140, 4},
                                    {K::Duck, Z::Sea, 0.6, 50, 64, 2},
                                    {K::Bird, Z::Sky, 2, 50, 66, 6},
                                    {K::Cloud, Z::Sky, 1.5, 130, 190, 4},
                                    {K::Sun, Z::Sky, 0.6, 100, 130, 1},
                                    {K::Crab, Z::Ground, 1, 60, 80, 3},
                                    {K::Shell, Z::Ground, 1, 45, 60, 4},
                                    {K::StreetLamp, Z::Ground, 1, 40, 50, 3},
                                    {K::Bucket, Z::Ground, 1, 55, 75, 3},
                                    {K::Fence, Z::Ground, 0.6, 110, 140, 2}}};
    t[size_t(ThemeId::Campsite)] = {"campsite",
                                    0.54,
                                    0.42,
                                    {},
                                    false,
                                    {{K::PineTree, Z::Ground, 3, 90, 130, 8},
                                     {K::TreeRound, Z::Ground, 1.5, 120, 160, 4},
                                     {K::Mushroom, Z::Ground, 2, 50, 80, 6},
                                     {K::Owl, Z::Ground, 1, 55, 70, 2},
                                     {K::Rock, Z::Ground, 1.5, 70, 100, 4},
                                     {K::Flower, Z::Ground, 1, 42, 56, 5},
                                     {K::Duck, Z::Sea, 1, 50, 64, 3},
                                     {K::Butterfly, Z::Sky, 1, 50, 70, 4},
                                     {K::Bird, Z::Sky, 1, 50, 66, 4},
                                     {K::Cloud, Z::Sky, 1, 120, 170, 3},
                                     {K::Moon, Z::Sky, 0.5, 90, 110, 1}}};
    t[size_t(ThemeId::Park)] = {"park",
                                0.46,
                                0,
                                {},
                                false,
                                {{K::TreeRound, Z::Ground, 3, 120, 160, 6},
                                 {K::Bush, Z::Ground, 2, 80, 120, 6},
                                 {K::Flower, Z::Ground, 3, 42, 56, 10},
                                 {K::StreetLamp, Z::Ground, 1, 40, 50, 3},
                                 {K::Fence, Z::Ground, 1, 110, 140, 3},
                                 {K::Ball, Z::Ground, 1, 60, 80, 3},
                                 {K::Balloon, Z::Sky, 1.5, 50, 70, 5},
                                 {K::Kite, Z::Sky, 1.2, 60, 80, 3},
                                 {K::Bird, Z::Sky, 1.5, 50, 66, 5},
                                 {K::Butterfly, Z::Sky, 1, 50, 70, 4},
                                 {K::Cloud, Z::Sky, 1.5, 130, 190, 4},
                                 {K::Sun, Z::Sky, 0.6, 100, 130, 1}}};
    auto groups = [&](ThemeId id, std::vector<std::vector<std::string>> g) { t[size_t(id)].groups = std::move(g); };
    groups(ThemeId::Town,
           {{"mailbox", "bench", "street lamp"}, {"market stall", "bench"}, {"cafe", "bench", "flower"}});
    groups(ThemeId::Garden,
           {{"watering can", "potted plant", "flower"}, {"birdhouse", "bench"}, {"scarecrow", "pumpkin"}});
    groups(ThemeId::Beach, {{"deck chair", "umbrella", "bucket"}, {"sandcastle", "bucket", "shell"}});
    groups(ThemeId::UnderSea, {{"treasure chest", "crab", "starfish"}, {"coral", "shell", "starfish"}});
    groups(ThemeId::Kitchen, {{"toaster", "cup", "apple"}, {"saucepan", "teapot"}, {"lemonade jug", "cup", "cup"}});
    groups(ThemeId::Forest,
           {{"bear", "mushroom", "mushroom"}, {"hedgehog", "mushroom", "rock"}, {"log cabin", "pine tree"}});
    groups(ThemeId::Winter, {{"snowman", "sled", "present"}, {"igloo", "penguin", "penguin"}});
    groups(ThemeId::Farm,
           {{"tractor", "haystack"}, {"well", "chicken", "chicken"}, {"scarecrow", "pumpkin", "pumpkin"}});
    groups(ThemeId::CityNight, {{"cafe", "street lamp"}, {"taxi", "street lamp"}, {"shop", "street lamp", "bush"}});
    groups(ThemeId::Desert, {{"adobe house", "clay pots", "cactus"}, {"camel", "well"}, {"desert tent", "camel"}});
    groups(ThemeId::ToyRoom,
           {{"teddy bear", "ball"}, {"rocking horse", "toy block", "toy block"}, {"toy drum", "jack in the box"}});
    groups(ThemeId::Party,
           {{"cake", "present", "present"}, {"lemonade jug", "cup", "cup"}, {"cupcake stand", "present"}});
    groups(ThemeId::Harbour,
           {{"crate stack", "bench", "street lamp"}, {"market stall", "crate stack"}, {"cafe", "bench"}});
    groups(ThemeId::Campsite, {{"tent", "campfire", "log cabin"}, {"tent", "campfire"}, {"bear", "mushroom", "rock"}});
    groups(ThemeId::Park,
           {{"bench", "street lamp", "flower"}, {"fountain", "bench"}, {"watering can", "flower", "flower"}});
    return t;
}

}  // namespace

Theme ThemeCatalogue::layout(ThemeId theme, int layout) {
    Theme t = ThemeCatalogue::theme(theme);
    // Space has no ground; under the sea and indoors the floor line moves less, so the
    // shelves and the sea floor keep their room.
    double shift = 0;
    bool indoor = theme == ThemeId::Kitchen || theme == ThemeId::ToyRoom || theme == ThemeId::Party;
    double step = (indoor || theme == ThemeId::UnderSea) ? 0.04 : 0.07;
    if (layout == 1) shift = -step;
    if (layout == 2) shift = step;
    if (theme == ThemeId::Space) shift = 0;
    t.horizon += shift;
    if (t.seaTop > 0) t.seaTop += shift;
    // The road is the front of the ground: it keeps its place unless the horizon comes near.
    if (t.roadBottom > t.roadTop && t.horizon > t.roadTop - 0.12) {
        t.roadTop += shift;
        t.roadBottom += shift;
    }
    return t;
}

std::string ThemeCatalogue::key(ThemeId theme) {
    static const std::array<Theme, size_t(ThemeId::Count)> painted = makeThemes();
    std::string name = painted[size_t(theme)].name;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

const Theme& ThemeCatalogue::theme(ThemeId which) {
    // The painted kinds, then every drawing that names the theme.
    static const std::array<Theme, size_t(ThemeId::Count)> themes = [] {
        std::array<Theme, size_t(ThemeId::Count)> t = makeThemes();
        const std::vector<ArtKind>& kinds = ArtLibrary::instance().kinds();
        for (int id = 0; id < count(); ++id) {
            std::string k = key(ThemeId(id));
            for (size_t a = 0; a < kinds.size(); ++a) {
                const ArtKind& art = kinds[a];
                if (std::find(art.themes.begin(), art.themes.end(), k) == art.themes.end()) continue;
                t[size_t(id)].spawns.push_back(
                    {ObjectKind::Count, art.zone, art.weight, art.minWidth, art.maxWidth, art.maxCount, int(a)});
            }
        }
        return t;
    }();
    return themes[size_t(which)];
}

}  // namespace dw
