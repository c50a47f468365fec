// The decoded-picture cache: what its byte budget drops first, what it never drops, and
// what it still knows of a picture it let go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PictureCache.hpp"

namespace dw {
namespace {

std::shared_ptr<Picture> picture(int width, int height) {
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = height;
    p->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return p;
}

TEST(PictureCache, PastTheBudgetTheLeastRecentlyUsedGoesFirst) {
    PictureCache cache(1000);  // room for two 10 x 10 pictures, not three
    cache.insert("a", picture(10, 10));
    cache.insert("b", picture(10, 10));
    ASSERT_NE(cache.find("a"), nullptr);  // "a" is now the more recently used
    cache.insert("c", picture(10, 10));
    EXPECT_TRUE(cache.holds("a"));
    EXPECT_FALSE(cache.holds("b"));
    EXPECT_TRUE(cache.holds("c"));
    EXPECT_EQ(cache.bytes(), 800u);
    EXPECT_EQ(cache.count(), 2u);
    // Dropped for the budget, its size is still known for the layout.
    EXPECT_EQ(cache.knownSize("b"), (std::pair<int, int>{10, 10}));
}

TEST(PictureCache, TheNewestStaysHoweverLargeAndAPictureNamedAgainIsCountedOnce) {
    PictureCache cache(1000);
    cache.insert("small", picture(10, 10));
    cache.insert("large", picture(100, 100));
    EXPECT_FALSE(cache.holds("small"));
    EXPECT_TRUE(cache.holds("large"));
    cache.insert("large", picture(5, 5));
    EXPECT_EQ(cache.bytes(), 100u);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.knownSize("large"), (std::pair<int, int>{5, 5}));
}

TEST(PictureCache, EvictingKeepsTheSizeAndClearingForgetsIt) {
    PictureCache cache(1000);
    cache.insert("a", picture(3, 4));
    cache.evict("a");
    cache.evict("never held");
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.knownSize("a"), (std::pair<int, int>{3, 4}));
    cache.noteSize("b", 7, 8);  // known from a file's header, never held
    cache.clear();
    EXPECT_EQ(cache.knownSize("a"), std::nullopt);
    EXPECT_EQ(cache.knownSize("b"), std::nullopt);
}

}  // namespace
}  // namespace dw
