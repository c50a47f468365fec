// Decodes off the frame: each handed over once, with its picture or its reason; a name
// decoded once however often it is asked for; and, without threads, one decode per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/BackgroundDecodes.hpp"

namespace dw {
namespace {

struct Counted {
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    BackgroundDecodes::Decode decode(int width) const {
        return [runs = runs, width](std::string& error) -> std::shared_ptr<Picture> {
            ++*runs;
            if (width == 0) {
                error = "broken file";
                return nullptr;
            }
            auto p = std::make_shared<Picture>();
            p->width = width;
            return p;
        };
    }
};

std::vector<std::string> names(const std::vector<BackgroundDecodes::Finished>& finished) {
    std::vector<std::string> out;
    for (const auto& f : finished) out.push_back(f.name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BackgroundDecodes, EachDecodeIsHandedOverOnceWithItsPictureOrItsReason) {
    BackgroundDecodes decodes;
    Counted counted;
    decodes.start("good", counted.decode(4));
    decodes.start("good", counted.decode(9));  // under way already: not decoded again
    decodes.start("broken", counted.decode(0));
    EXPECT_TRUE(decodes.decoding("good"));
    EXPECT_EQ(decodes.count(), 2);
    decodes.waitAll();
    std::vector<BackgroundDecodes::Finished> finished = decodes.takeFinished();
    ASSERT_EQ(names(finished), (std::vector<std::string>{"broken", "good"}));
    for (const auto& f : finished) {
        if (f.name == "good") {
            ASSERT_NE(f.picture, nullptr);
            EXPECT_EQ(f.picture->width, 4);
        } else {
            EXPECT_EQ(f.picture, nullptr);
            EXPECT_EQ(f.error, "broken file");
        }
    }
    EXPECT_EQ(*counted.runs, 2);
    EXPECT_TRUE(decodes.takeFinished().empty());
    EXPECT_EQ(decodes.count(), 0);
}

TEST(BackgroundDecodes, WithoutThreadsOneDecodeRunsPerTakeAndAWaitedOneAtOnce) {
    BackgroundDecodes decodes;
    decodes.setThreads(false);
    Counted counted;
    decodes.start("a", counted.decode(1));
    decodes.start("b", counted.decode(2));
    decodes.start("c", counted.decode(3));
    EXPECT_EQ(*counted.runs, 0);  // nothing runs on its own
    decodes.wait("c");
    EXPECT_EQ(*counted.runs, 1);
    // The waited one is done; one more runs with it, no more.
    std::vector<BackgroundDecodes::Finished> finished = decodes.takeFinished();
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(*counted.runs, 2);
    EXPECT_EQ(decodes.takeFinished().size(), 1u);
    EXPECT_EQ(*counted.runs, 3);
}

TEST(BackgroundDecodes, ClearingDropsADecodeNotStarted) {
    BackgroundDecodes decodes;
    decodes.setThreads(false);
    Counted counted;
    decodes.start("a", counted.decode(1));
    decodes.clear();
    EXPECT_EQ(decodes.count(), 0);
    EXPECT_TRUE(decodes.takeFinished().empty());
    EXPECT_EQ(*counted.runs, 0);
}

}  // namespace
}  // namespace dw
