#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/JavaBridge.hpp"

namespace dw {
namespace {

// A bridge with no Java behind it: it hands out numbered handles and notes what is given back.
class CountingBridge final : public JavaBridge {
public:
    JavaClassRef findClass(const std::string& name) override { return adoptClass(next(), name); }
    JavaObjectRef getStaticObjectField(const JavaClassRef&, const std::string& name, const std::string&) override {
        // A null takes no number, so the handles that follow keep counting without a gap.
        return adoptObject(name == "empty" ? nullptr : next(), name);
    }
    JavaObjectRef callStaticObjectMethod(const JavaClassRef&, const std::string& name, const std::string&,
                                         const std::vector<JavaArg>&) override {
        return adoptObject(next(), name);
    }
    void callVoidMethod(const JavaObjectRef&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&) override {}
    std::vector<JavaMessage> takeMessages() override { return {}; }

    std::vector<std::string> events;

private:
    // Counts from 1, because a handle of 0 would be a null reference.
    void* next() { return reinterpret_cast<void*>(++count_); }
    void deleteRef(void* raw) noexcept override {
        events.push_back("delete " + std::to_string(reinterpret_cast<size_t>(raw)));
    }
    size_t count_ = 0;
};

TEST(JavaRefTest, EachReferenceIsGivenBackExactlyOnce) {
    CountingBridge bridge;
    bridge.setReleaseObserver([&](const std::string& label) { bridge.events.push_back("observe " + label); });
    {
        JavaClassRef a = bridge.findClass("A");                             // 1
        JavaClassRef b = bridge.findClass("B");                             // 2
        JavaObjectRef empty = bridge.getStaticObjectField(a, "empty", "");  // a Java null
        EXPECT_TRUE(empty.isNull());
        a.release();
        // The second release must add no event; "delete 1" appears once in the list.
        a.release();
        JavaClassRef moved = std::move(b);
        EXPECT_TRUE(b.isNull());
        JavaClassRef c = bridge.findClass("C");  // 3
        c = bridge.findClass("D");               // 4; C goes first
        EXPECT_EQ(c.label(), "D");
    }
    // The block has ended, so the destructors' events are included. Locals go in reverse order: c
    // gives back 4, then moved gives back 2. The null, the moved-from b and the released a add
    // nothing.
    EXPECT_EQ(bridge.events, (std::vector<std::string>{"observe A", "delete 1", "observe C", "delete 3", "observe D",
                                                       "delete 4", "observe B", "delete 2"}));
}

}  // namespace
}  // namespace dw
