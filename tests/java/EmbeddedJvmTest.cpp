#include <gtest/gtest.h>

#include <string>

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
// Two mistakes the bridge guards against: calling on without asking whether Java threw, and
// handing FindClass a type descriptor where it wants a class name (the bridge builds names
// itself). Both are reported by every JDK 17 update; the local-reference capacity warning is
// not (later updates dropped it), so it cannot stand for "the VM's findings are counted".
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
    JniLocalRef descriptor(env, env->FindClass("Ljava/lang/String;"));
    env->ExceptionClear();
    EXPECT_EQ(jvm.warningCount(), before + 1);

    bool logged = false;
    for (const std::string& line : Log::lines()) {
        logged = logged || line.find("warning: Java VM: WARNING") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace dw
