#pragma once
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct EmbeddedJvmOptions {
    // Where our Java classes are; empty: $DW_JAVA_CLASSPATH, else the classes built with
    // the game.
    std::string classPath;
    // The VM's own checks on every JNI call; their findings are counted as warnings.
    bool checkJni = true;
    // More VM options, passed as they are ("-Xmx64m").
    std::vector<std::string> extraOptions;
};

// The Java VM of a desktop process, for the Android platform on desktop and for tests.
// JNI allows one VM per process, and one that was destroyed cannot be made again, so it is
// a process-wide singleton, started on first use and never torn down. libjvm is loaded at
// run time from $JAVA_HOME, else the JDK the game was built with, else Debian's default JDK.
class EmbeddedJvm {
public:
    // The VM, started by the first call with its options; later calls get the same VM
    // (and a logged warning if they ask for other options). Throws std::runtime_error
    // (logged) when the VM cannot start; a later call then throws the same.
    static EmbeddedJvm& start(const EmbeddedJvmOptions& options);
    static EmbeddedJvm& start();

    // The libjvm.so this process would load, tried in order; empty when there is none.
    static std::string findLibjvm();
    static std::string defaultClassPath();

    JavaVM* vm() const { return vm_; }
    const EmbeddedJvmOptions& options() const { return options_; }
    // Lines of the VM's own output that contained "WARNING" (the checked VM's findings),
    // since start. Every line of that output also goes to the game log.
    size_t warningCount() const;

private:
    explicit EmbeddedJvm(EmbeddedJvmOptions options);
    void create();
    void takeOutput(std::string_view text);

    static jint JNICALL vmOutput(FILE* stream, const char* format, va_list args);
    static void JNICALL vmAbort();
    static void JNICALL vmExit(jint code);

    EmbeddedJvmOptions options_;
    JavaVM* vm_ = nullptr;
    mutable std::mutex outputMutex_;
    std::string partialLine_;
    size_t warningCount_ = 0;
};

}  // namespace dw
