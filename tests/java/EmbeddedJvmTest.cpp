#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/java/EmbeddedJvm.hpp"
#include "platform/java/JniLocalRef.hpp"
#include "platform/java/JniThreadAttachment.hpp"

namespace dw {
namespace {

TEST(EmbeddedJvmTest, StartsOnceForTheProcess) {
    EmbeddedJvm& first = EmbeddedJvm::start();
    ASSERT_NE(first.vm(), nullptr);
    EXPECT_EQ(first.options().classPath, EmbeddedJvm::defaultClassPath());
    EXPECT_TRUE(first.options().checkJni);

    EmbeddedJvmOptions other;
    other.checkJni = false;
    size_t linesBefore = Log::lineCount();
    EmbeddedJvm& second = EmbeddedJvm::start(other);
    EXPECT_EQ(&second, &first);
    EXPECT_TRUE(second.options().checkJni);
    EXPECT_NE(Log::lineAt(linesBefore).find("already running"), std::string::npos) << Log::lineAt(linesBefore);
}

// The count must see the checked VM's findings, or "no warnings" elsewhere proves nothing.
// Two mistakes the bridge guards against: calling on without asking whether Java threw,
// and piling up local references in a thread that has no Java frame to drop them.
TEST(EmbeddedJvmTest, CountsWhatTheCheckedVmWarnsAbout) {
    EmbeddedJvm& jvm = EmbeddedJvm::start();
    JNIEnv* env = JniThreadAttachment::currentEnv(jvm.vm());

    size_t before = jvm.warningCount();
    JniLocalRef thread(env, env->FindClass("java/lang/Thread"));
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID yield = env->GetStaticMethodID(static_cast<jclass>(thread.get()), "yield", "()V");
    ASSERT_FALSE(env->ExceptionCheck());
    env->CallStaticVoidMethod(static_cast<jclass>(thread.get()), yield);
    JniLocalRef unchecked(env, env->FindClass("java/lang/String"));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jvm.warningCount(), before + 1);

    before = jvm.warningCount();
    std::vector<JniLocalRef> pile;
    for (int i = 0; i < 40; ++i) pile.emplace_back(env, env->NewStringUTF("x"));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_GE(jvm.warningCount(), before + 1);

    bool logged = false;
    for (const std::string& line : Log::lines()) {
        logged = logged || line.find("warning: Java VM: WARNING") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace dw
