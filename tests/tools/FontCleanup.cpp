// Cairo's text API keeps fontconfig's font list in static caches for the life of the
// process; release them when the tests end so the leak checker sees only our own memory.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

[[maybe_unused]] const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
