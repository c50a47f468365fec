#include "platform/java/EmbeddedJvm.hpp"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/Log.hpp"
#include "platform/java/JavaCallbacks.hpp"
#include "platform/java/JavaExceptionReader.hpp"
#include "platform/java/JniThreadAttachment.hpp"

namespace dw {

namespace {
using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

// The VM calls its output hook from its own threads too, so the hooks find the instance
// through this pointer, set before the VM exists and never cleared.
EmbeddedJvm* hookTarget = nullptr;

std::mutex& startMutex() {
    static std::mutex mutex;
    return mutex;
}

EmbeddedJvm* startedVm = nullptr;
std::string startFailure;

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string fail(const std::string& text) {
    Log::error("Java VM: " + text);
    return "Java VM: " + text;
}

bool sameOptions(const EmbeddedJvmOptions& a, const EmbeddedJvmOptions& b) {
    return a.classPath == b.classPath && a.checkJni == b.checkJni && a.extraOptions == b.extraOptions;
}

bool onMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }
}  // namespace

EmbeddedJvm& EmbeddedJvm::start() { return start(EmbeddedJvmOptions{}); }

EmbeddedJvm& EmbeddedJvm::start(const EmbeddedJvmOptions& options) {
    std::lock_guard lock(startMutex());
    EmbeddedJvmOptions wanted = options;
    if (wanted.classPath.empty()) wanted.classPath = defaultClassPath();
    if (startedVm != nullptr) {
        if (!sameOptions(startedVm->options_, wanted)) {
            Log::warning("Java VM: already running with other options; those of the first start stay");
        }
        return *startedVm;
    }
    if (!startFailure.empty()) throw std::runtime_error(startFailure + " (earlier start)");
    // Owned by the process from here on: the VM's threads call into it until exit.
    auto* jvm = new EmbeddedJvm(std::move(wanted));
    try {
        jvm->create();
    } catch (const std::exception& e) {
        startFailure = e.what();
        throw;
    }
    startedVm = jvm;
    return *jvm;
}

std::string EmbeddedJvm::findLibjvm() {
    std::vector<std::string> homes;
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') homes.emplace_back(home);
    homes.emplace_back(DW_JAVA_HOME_AT_BUILD);
    homes.emplace_back("/usr/lib/jvm/default-java");
    homes.emplace_back("/usr/lib/jvm/java-17-openjdk-amd64");
    for (const std::string& home : homes) {
        std::string path = home + "/lib/server/libjvm.so";
        if (isFile(path)) return path;
    }
    return {};
}

std::string EmbeddedJvm::defaultClassPath() {
    if (const char* path = std::getenv("DW_JAVA_CLASSPATH"); path != nullptr && *path != '\0') return path;
    return DW_JAVA_CLASSES_DIR;
}

EmbeddedJvm::EmbeddedJvm(EmbeddedJvmOptions options) : options_(std::move(options)) {}

void EmbeddedJvm::create() {
    std::string libjvm = findLibjvm();
    if (libjvm.empty()) {
        throw std::runtime_error(fail("no libjvm.so under $JAVA_HOME, " DW_JAVA_HOME_AT_BUILD
                                      ", /usr/lib/jvm/default-java or /usr/lib/jvm/java-17-openjdk-amd64"));
    }
    void* library = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) throw std::runtime_error(fail("cannot load " + libjvm + ": " + dlerror()));
    auto createVm = reinterpret_cast<CreateJavaVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (createVm == nullptr) throw std::runtime_error(fail(libjvm + " has no JNI_CreateJavaVM"));

    // -Xrs leaves SIGINT/SIGTERM/SIGQUIT to the game; without perf data the VM writes no
    // files under /tmp; the serial collector keeps the thread count down on small machines.
    std::vector<std::string> texts = {"-Djava.class.path=" + options_.classPath, "-Xrs", "-XX:-UsePerfData",
                                      "-XX:+UseSerialGC"};
    if (options_.checkJni) texts.emplace_back("-Xcheck:jni");
    texts.insert(texts.end(), options_.extraOptions.begin(), options_.extraOptions.end());

    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
    char outputHook[] = "vfprintf";
    char abortHook[] = "abort";
    char exitHook[] = "exit";
    vmOptions.push_back({outputHook, reinterpret_cast<void*>(&EmbeddedJvm::vmOutput)});
    vmOptions.push_back({abortHook, reinterpret_cast<void*>(&EmbeddedJvm::vmAbort)});
    vmOptions.push_back({exitHook, reinterpret_cast<void*>(&EmbeddedJvm::vmExit)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    hookTarget = this;
    JNIEnv* env = nullptr;
    jint status = createVm(&vm_, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        vm_ = nullptr;
        throw std::runtime_error(
            fail("JNI_CreateJavaVM from " + libjvm + " failed with status " + std::to_string(status)));
    }
    // The creating thread stays attached; one that is not the main thread must leave the VM
    // when it ends, as any other thread we attach does.
    if (!onMainThread()) JniThreadAttachment::detachAtThreadExit(vm_);
    try {
        // Also initialises GameActivity, which sets up currentActivity.
        JavaCallbacks::registerNatives(env);
    } catch (const std::exception& e) {
        throw std::runtime_error(
            fail(std::string("our classes are not usable from class path ") + options_.classPath + ": " + e.what()));
    }
    Log::line("Java VM: started from " + libjvm + (options_.checkJni ? " with JNI checks" : ""));
}

size_t EmbeddedJvm::warningCount() const {
    std::lock_guard lock(outputMutex_);
    return warningCount_;
}

// The VM writes in pieces (a line may come in several calls, or several lines in one), so
// the text is cut into lines here before counting and logging.
void EmbeddedJvm::takeOutput(std::string_view text) {
    std::lock_guard lock(outputMutex_);
    partialLine_.append(text);
    size_t start = 0;
    for (size_t end = partialLine_.find('\n'); end != std::string::npos; end = partialLine_.find('\n', start)) {
        std::string_view line(partialLine_.data() + start, end - start);
        if (line.find("WARNING") != std::string_view::npos) {
            ++warningCount_;
            Log::warning(std::string("Java VM: ").append(line));
        } else {
            Log::line(std::string("Java VM: ").append(line));
        }
        start = end + 1;
    }
    partialLine_.erase(0, start);
}

jint JNICALL EmbeddedJvm::vmOutput(FILE*, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    if (hookTarget != nullptr) hookTarget->takeOutput(text);
    return length;
}

void JNICALL EmbeddedJvm::vmAbort() { Log::error("Java VM: aborting the process"); }

void JNICALL EmbeddedJvm::vmExit(jint code) {
    Log::error("Java VM: exiting the process with code " + std::to_string(code));
}

}  // namespace dw
