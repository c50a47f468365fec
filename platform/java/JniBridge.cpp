/*
 * Carries the game's calls into Java through JNI. A member call refuses null handles and malformed
 * signatures first, then takes the calling thread's JNIEnv, looks the member up by name and
 * signature, and makes the call. Arguments pass through toJni, which checks them against the
 * parsed parameter types and makes Java strings where needed. A pending Java exception is turned
 * into a C++ one after each lookup and each call, with a text saying what was being done. Results
 * go back to the game as handles that carry the local reference and a label for later error texts.
 */
#include "platform/java/JniBridge.hpp"

#include <stdexcept>
#include <string_view>

#include "engine/Log.hpp"
#include "platform/java/JavaExceptionReader.hpp"
#include "platform/java/JavaMessageQueue.hpp"
#include "platform/java/JniStrings.hpp"
#include "platform/java/JniThreadAttachment.hpp"

namespace dw {

namespace {
// A JNI method signature cut into its parameter types and return type.
struct Signature {
    std::vector<std::string> parameters;
    std::string result;
};

// Reads one type at `i` ("I", "[I", "Ljava/lang/String;"); empty when malformed.
std::string readType(const std::string& text, size_t& i) {
    // Kept so that the returned type includes its array brackets: for "[[I" the loop moves `i`
    // from 0 to 2, the letter moves it to 3, and the result is the whole "[[I".
    size_t start = i;
    while (i < text.size() && text[i] == '[') ++i;
    if (i >= text.size()) return {};
    char kind = text[i];
    if (kind == 'L') {
        size_t end = text.find(';', i);
        // The second test refuses "L;", a class type without a class name.
        if (end == std::string::npos || end == i + 1) return {};
        i = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(kind) != std::string_view::npos || (kind == 'V' && i == start)) {
        // V gets here only with no bracket before it, so "[V" is malformed.
        ++i;
    } else {
        return {};
    }
    return text.substr(start, i - start);
}

// For mistakes that Java raises no exception about; callers see std::invalid_argument, distinct
// from JavaException.
[[noreturn]] void misuse(const std::string& text) {
    Log::error("Java bridge: " + text);
    throw std::invalid_argument(text);
}

// For example "(Ljava/lang/String;I)V" gives the parameters "Ljava/lang/String;" and "I" and the
// result "V". Throws through misuse on anything else than a complete signature, so a returned
// result type is never empty.
Signature parseMethodSignature(const std::string& text, const std::string& doing) {
    Signature signature;
    size_t i = 1;
    bool ok = !text.empty() && text[0] == '(';
    while (ok && i < text.size() && text[i] != ')') {
        std::string type = readType(text, i);
        // readType accepts a plain V, which is a return type only, so it is refused here as a
        // parameter.
        ok = !type.empty() && type != "V";
        signature.parameters.push_back(type);
    }
    // The loop also ends when the text runs out; only a closing bracket leaves `i` inside the
    // text.
    if (ok && i < text.size()) {
        ++i;
        signature.result = readType(text, i);
        // The return type must reach the end of the text, which refuses "()VI".
        ok = !signature.result.empty() && i == text.size();
    } else {
        ok = false;
    }
    if (!ok) misuse(doing + ": malformed method signature \"" + text + "\"");
    return signature;
}

bool isReference(const std::string& type) { return !type.empty() && (type[0] == 'L' || type[0] == '['); }

// The parameter types a java.lang.String may be passed as.
bool takesString(const std::string& type) {
    return type == "Ljava/lang/String;" || type == "Ljava/lang/Object;" || type == "Ljava/lang/CharSequence;";
}

std::string dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

// FindClass wants slashes, so callers may write a class name with dots or with slashes.
std::string slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}
}  // namespace

JniBridge::JniBridge(JavaVM* vm) : vm_(vm) {}

JNIEnv* JniBridge::env() const { return JniThreadAttachment::currentEnv(vm_); }

JavaClassRef JniBridge::findClass(const std::string& name) {
    JNIEnv* e = env();
    std::string jniName = slashed(name);
    JniLocalRef found(e, e->FindClass(jniName.c_str()));
    JavaExceptionReader::throwIfPending(e, "finding class " + dotted(jniName));
    if (found.get() == nullptr) misuse("finding class " + dotted(jniName) + ": the VM gave no class and no exception");
    // Released so that `found` does not delete the reference that the returned handle now carries.
    return adoptClass(found.release(), jniName);
}

JavaObjectRef JniBridge::getStaticObjectField(const JavaClassRef& cls, const std::string& name,
                                              const std::string& signature) {
    std::string doing = "reading " + dotted(cls.label()) + "." + name;
    if (cls.isNull()) misuse(doing + ": no class");
    size_t end = 0;
    // Comparing the type read with the whole text refuses anything after it, such as a second
    // type.
    if (!isReference(signature) || readType(signature, end) != signature) {
        misuse(doing + ": \"" + signature + "\" is not an object type");
    }
    JNIEnv* e = env();
    auto jcls = static_cast<jclass>(rawOf(cls));
    jfieldID field = e->GetStaticFieldID(jcls, name.c_str(), signature.c_str());
    // Must come before the field is read: a failed lookup gives a null ID, which JNI may not be
    // called with.
    JavaExceptionReader::throwIfPending(e, doing);
    jobject value = e->GetStaticObjectField(jcls, field);
    JavaExceptionReader::throwIfPending(e, doing);
    return adoptObject(value, cls.label() + "." + name);
}

JavaObjectRef JniBridge::callStaticObjectMethod(const JavaClassRef& cls, const std::string& name,
                                                const std::string& signature, const std::vector<JavaArg>& args) {
    std::string doing = "calling " + dotted(cls.label()) + "." + name;
    if (cls.isNull()) misuse(doing + ": no class");
    Signature parsed = parseMethodSignature(signature, doing);
    // Checked because CallStaticObjectMethodA may only be used for a method that returns a
    // reference.
    if (!isReference(parsed.result)) misuse(doing + ": \"" + signature + "\" does not return an object");
    JNIEnv* e = env();
    // Lives to the end of this function, so the strings made for the call outlast it and are
    // deleted on every way out, exceptions included.
    std::vector<JniLocalRef> made;
    std::vector<jvalue> values = toJni(e, doing, parsed.parameters, args, made);
    auto jcls = static_cast<jclass>(rawOf(cls));
    jmethodID method = e->GetStaticMethodID(jcls, name.c_str(), signature.c_str());
    JavaExceptionReader::throwIfPending(e, doing);
    jobject result = e->CallStaticObjectMethodA(jcls, method, values.data());
    JavaExceptionReader::throwIfPending(e, doing);
    return adoptObject(result, cls.label() + "." + name + "()");
}

void JniBridge::callVoidMethod(const JavaObjectRef& object, const std::string& name, const std::string& signature,
                               const std::vector<JavaArg>& args) {
    std::string doing = "calling " + name + " on " + dotted(object.label());
    if (object.isNull()) misuse(doing + ": no object (null, or released)");
    Signature parsed = parseMethodSignature(signature, doing);
    JNIEnv* e = env();
    std::vector<JniLocalRef> made;
    std::vector<jvalue> values = toJni(e, doing, parsed.parameters, args, made);
    auto target = static_cast<jobject>(rawOf(object));
    // The lookup starts from the object's runtime class, so the caller names no class, and
    // inherited methods are found too.
    JniLocalRef cls(e, e->GetObjectClass(target));
    jmethodID method = e->GetMethodID(static_cast<jclass>(cls.get()), name.c_str(), signature.c_str());
    JavaExceptionReader::throwIfPending(e, doing);
    const jvalue* v = values.data();
    // The result is dropped, but the call must still be the one matching the return type.
    switch (parsed.result[0]) {
        case 'V':
            e->CallVoidMethodA(target, method, v);
            break;
        case 'Z':
            e->CallBooleanMethodA(target, method, v);
            break;
        case 'B':
            e->CallByteMethodA(target, method, v);
            break;
        case 'C':
            e->CallCharMethodA(target, method, v);
            break;
        case 'S':
            e->CallShortMethodA(target, method, v);
            break;
        case 'I':
            e->CallIntMethodA(target, method, v);
            break;
        case 'J':
            e->CallLongMethodA(target, method, v);
            break;
        case 'F':
            e->CallFloatMethodA(target, method, v);
            break;
        case 'D':
            e->CallDoubleMethodA(target, method, v);
            break;
        default:
            // Even an unwanted result is a new local reference; putting it in `made` deletes it
            // when this function ends.
            made.emplace_back(e, e->CallObjectMethodA(target, method, v));
            break;
    }
    JavaExceptionReader::throwIfPending(e, doing);
}

std::vector<JavaMessage> JniBridge::takeMessages() { return JavaMessageQueue::instance().takeAll(); }

void JniBridge::deleteRef(void* raw) noexcept {
    try {
        // env() throws when the thread cannot be attached, and an exception leaving this noexcept
        // function would end the process.
        env()->DeleteLocalRef(static_cast<jobject>(raw));
    } catch (const std::exception&) {
        // Already logged: a thread the VM refuses has no references to give back.
    }
}

std::vector<jvalue> JniBridge::toJni(JNIEnv* env, const std::string& doing, const std::vector<std::string>& parameters,
                                     const std::vector<JavaArg>& args, std::vector<JniLocalRef>& made) {
    // The JNI call takes no argument count and reads as many values as the method has parameters,
    // so a shorter array would be read past its end.
    if (parameters.size() != args.size()) {
        misuse(doing + ": the method takes " + std::to_string(parameters.size()) + " arguments, given " +
               std::to_string(args.size()));
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& type = parameters[i];
        std::string which = doing + ": argument " + std::to_string(i + 1);
        if (!isReference(type)) misuse(which + " is a " + type + ", which the bridge cannot pass");
        if (args[i].isObject()) {
            // Borrowed: the caller's handle keeps the reference, so it does not go into `made`.
            values[i].l = static_cast<jobject>(rawOf(args[i].object()));
        } else {
            if (!takesString(type)) misuse(which + " is a " + type + ", given a string");
            made.emplace_back(env, JniStrings::toJava(env, args[i].text()));
            // A later emplace_back may move the JniLocalRef objects inside `made`, but the raw
            // reference copied here stays the same.
            values[i].l = made.back().get();
        }
    }
    return values;
}

}  // namespace dw
