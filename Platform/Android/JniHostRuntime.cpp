/*
 * Connects C++ to a Java host object in both directions through JNI. Outgoing calls check the
 * arguments against a method descriptor, fetch the host through its static getInstance, convert
 * the values, call and convert the result back. Incoming calls arrive at the native functions
 * below once registerNatives has bound them to the host class, and go straight on to
 * CommonFunction. Java exceptions raised along the outgoing path are cleared here and turned into
 * an empty answer, and local references are released by hand.
 */
#include "JniHostRuntime.h"

#include "GameEngine/CommonFunction.h"
#include "Utf16.h"

#include <cstring>

namespace {

constexpr const char* STRING_TYPE = "Ljava/lang/String;";

/// Splits a method descriptor into its parameter types and its result type.
bool parseDescriptor(const std::string& descriptor, std::vector<std::string>& parameters, std::string& result) {
    if (descriptor.empty() || descriptor[0] != '(') return false;
    size_t i = 1;
    // For "(I[ILjava/lang/String;)V" this collects "I", "[I" and "Ljava/lang/String;" and leaves
    // "V" as the result.
    while (i < descriptor.size() && descriptor[i] != ')') {
        size_t start = i;
        // start stays on the first bracket, so an array type keeps its brackets together with its
        // element type.
        while (i < descriptor.size() && descriptor[i] == '[')
            ++i;
        if (i >= descriptor.size()) return false;
        // A class name runs up to its semicolon, and any letters in between must not be read as
        // types of their own.
        if (descriptor[i] == 'L') {
            const size_t end = descriptor.find(';', i);
            if (end == std::string::npos) return false;
            i = end;
        }
        ++i;
        parameters.push_back(descriptor.substr(start, i - start));
    }
    // The text ended without a closing parenthesis.
    if (i >= descriptor.size()) return false;
    result = descriptor.substr(i + 1);
    return !result.empty();
}

jstring newString(JNIEnv* env, const std::string& text) {
    // NewString takes UTF-16 with a length, so characters outside the basic plane and embedded
    // zeros get through; NewStringUTF would expect Java's modified UTF-8. The caller owns the
    // returned local reference.
    const std::u16string units = jnibridge::utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string readString(JNIEnv* env, jstring value) {
    if (!value) return {};
    const jsize length = env->GetStringLength(value);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our own buffer, so there are no string characters to release afterwards. The
    // length counts UTF-16 units, not bytes or whole characters.
    env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
    return jnibridge::utf16ToUtf8(units);
}

bool clearException(JNIEnv* env) {
    // While an exception is pending JNI forbids most calls, so each failing step has to come
    // through here before the next one. The result tells whether there was one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The natives the host calls. They forward at once, on the thread that delivers them.
void JNICALL onCommonCallback(JNIEnv* env, jclass, jstring key, jstring value) {
    // Both strings are copied first, because the Java references are valid only until this
    // function returns.
    CommonFunction::deliverCommon(readString(env, key), readString(env, value));
}
void JNICALL onAdsVideoReady(JNIEnv*, jclass) {
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_READY);
}
void JNICALL onAdsVideoStarted(JNIEnv*, jclass) {
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_STARTED);
}
void JNICALL onAdsVideoReward(JNIEnv*, jclass) {
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_REWARD);
}
void JNICALL onAdsVideoClosed(JNIEnv*, jclass) {
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_CLOSED);
}
void JNICALL onAdsVideoFailed(JNIEnv*, jclass) {
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_FAILED);
}

// Name and descriptor must match the native method declared in the Java class exactly, or its
// registration fails.
struct NativeEntry {
    const char* name;
    const char* descriptor;
    void* function;
};

const NativeEntry NATIVES[] = {
    {"onCommonCallback", "(Ljava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&onCommonCallback)},
    {"onAdsVideoReady", "()V", reinterpret_cast<void*>(&onAdsVideoReady)},
    {"onAdsVideoStarted", "()V", reinterpret_cast<void*>(&onAdsVideoStarted)},
    {"onAdsVideoReward", "()V", reinterpret_cast<void*>(&onAdsVideoReward)},
    {"onAdsVideoClosed", "()V", reinterpret_cast<void*>(&onAdsVideoClosed)},
    {"onAdsVideoFailed", "()V", reinterpret_cast<void*>(&onAdsVideoFailed)},
};

} // namespace

JNIEnv* JniHostRuntime::env() {
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is looked up for every use and must not be stored. A
    // thread the VM does not know yet is attached, and stays attached afterwards.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

// On success the caller owns two local references, the returned object and the class in
// bridgeClass, and must delete both. On failure it gets null, bridgeClass is left as it was, and
// nothing is pending or left to release.
jobject JniHostRuntime::hostObject(JNIEnv* env, jclass* bridgeClass) {
    jclass cls = env->FindClass(CommonFunction::HOST_CLASS);
    if (!cls) {
        clearException(env);
        return nullptr;
    }
    const jmethodID getInstance = env->GetStaticMethodID(cls, "getInstance", CommonFunction::HOST_INSTANCE_DESCRIPTOR);
    if (!getInstance) {
        clearException(env);
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jobject object = env->CallStaticObjectMethod(cls, getInstance);
    // The exception check comes first so that a throwing getInstance is cleared even though its
    // result is null as well.
    if (clearException(env) || !object) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    *bridgeClass = cls;
    return object;
}

bool JniHostRuntime::hasHostObject() {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = nullptr;
    jobject object = hostObject(e, &cls);
    if (!object) return false;
    e->DeleteLocalRef(object);
    e->DeleteLocalRef(cls);
    return true;
}

std::optional<HostValue> JniHostRuntime::call(const std::string& name, const std::string& descriptor,
                                              const std::vector<HostValue>& args) {
    std::vector<std::string> parameters;
    std::string result;
    // A wrong number of arguments must be caught here, before any Java work, because the loop
    // below indexes both lists with the same i.
    if (!parseDescriptor(descriptor, parameters, result) || parameters.size() != args.size()) return std::nullopt;
    JNIEnv* e = env();
    if (!e) return std::nullopt;
    jclass cls = nullptr;
    jobject object = hostObject(e, &cls);
    if (!object) return std::nullopt;
    const jmethodID method = e->GetMethodID(cls, name.c_str(), descriptor.c_str());
    if (!method) {
        // A failed lookup leaves a NoSuchMethodError pending, which would spoil the caller's next
        // JNI call.
        clearException(e);
        e->DeleteLocalRef(object);
        e->DeleteLocalRef(cls);
        return std::nullopt;
    }

    std::vector<jvalue> values(args.size());
    std::vector<jobject> made; // host strings and arrays to release after the call
    bool argumentsFit = true;
    for (size_t i = 0; i < args.size() && argumentsFit; ++i) {
        const std::string& type = parameters[i];
        jvalue& v = values[i];
        std::memset(&v, 0, sizeof v);
        // Descriptor type and held type must agree exactly, with no conversion: an int32_t passed
        // for a "J" parameter does not fit. Each branch fills the union member that the type calls
        // for.
        if (type == STRING_TYPE && std::holds_alternative<std::string>(args[i])) {
            v.l = newString(e, std::get<std::string>(args[i]));
            made.push_back(v.l);
        } else if (type == "I" && std::holds_alternative<int32_t>(args[i])) {
            v.i = std::get<int32_t>(args[i]);
        } else if (type == "F" && std::holds_alternative<float>(args[i])) {
            v.f = std::get<float>(args[i]);
        } else if (type == "Z" && std::holds_alternative<bool>(args[i])) {
            v.z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
        } else if (type == "J" && std::holds_alternative<int64_t>(args[i])) {
            v.j = std::get<int64_t>(args[i]);
        } else if (type == "[I" && std::holds_alternative<std::vector<int32_t>>(args[i])) {
            const auto& items = std::get<std::vector<int32_t>>(args[i]);
            jintArray array = e->NewIntArray(static_cast<jsize>(items.size()));
            // An empty list still becomes an array of length 0; there is just nothing to copy.
            if (array && !items.empty())
                e->SetIntArrayRegion(array, 0, static_cast<jsize>(items.size()),
                                     reinterpret_cast<const jint*>(items.data()));
            v.l = array;
            made.push_back(array);
        } else {
            // Ends the loop without calling the host. Strings and arrays made for earlier
            // arguments are still released below.
            argumentsFit = false;
        }
    }

    // Stays empty if an argument does not fit or the result type is not listed below, such as "D";
    // in both cases the host method is not called.
    std::optional<HostValue> answer;
    if (argumentsFit) {
        if (result == "V") {
            e->CallVoidMethodA(object, method, values.data());
            // A void method that returned normally gives a default value, so the caller can tell
            // it from a call that failed.
            answer = HostValue{};
        } else if (result == "Z") {
            answer = HostValue{e->CallBooleanMethodA(object, method, values.data()) == JNI_TRUE};
        } else if (result == "I") {
            answer = HostValue{static_cast<int32_t>(e->CallIntMethodA(object, method, values.data()))};
        } else if (result == "F") {
            answer = HostValue{static_cast<float>(e->CallFloatMethodA(object, method, values.data()))};
        } else if (result == "J") {
            answer = HostValue{static_cast<int64_t>(e->CallLongMethodA(object, method, values.data()))};
        } else if (result == STRING_TYPE) {
            jobject text = e->CallObjectMethodA(object, method, values.data());
            // After an exception the returned reference must not be read, so the text is converted
            // only when none is pending. A null string from the host becomes an empty one.
            if (!e->ExceptionCheck()) answer = HostValue{readString(e, static_cast<jstring>(text))};
            if (text) e->DeleteLocalRef(text);
        }
        if (clearException(e)) answer.reset(); // a host method that threw gives the neutral result
    }
    // On a thread attached from C++ there is no return to Java that would free local references,
    // so they would pile up call after call.
    for (jobject ref : made)
        if (ref) e->DeleteLocalRef(ref);
    e->DeleteLocalRef(object);
    e->DeleteLocalRef(cls);
    return answer;
}

// Binds only the natives asked for by name; a name missing from NATIVES is passed over. This needs
// the host class but no host object, so getInstance is not called.
void JniHostRuntime::registerNatives(const std::vector<std::string>& names) {
    JNIEnv* e = env();
    if (!e) return;
    jclass cls = e->FindClass(CommonFunction::HOST_CLASS);
    if (!cls) {
        clearException(e);
        return;
    }
    // The entries point at the names and descriptors in NATIVES, which live as long as the
    // program. The casts are there because JNI declares these fields as non-const.
    std::vector<JNINativeMethod> table;
    for (const std::string& name : names)
        for (const NativeEntry& entry : NATIVES)
            if (name == entry.name)
                table.push_back({const_cast<char*>(entry.name), const_cast<char*>(entry.descriptor), entry.function});
    // Registration failures are not reported to the caller: the callbacks then simply never come.
    if (!table.empty() && e->RegisterNatives(cls, table.data(), static_cast<jint>(table.size())) != JNI_OK)
        clearException(e);
    // The binding belongs to the class itself, not to this reference, so it survives the release.
    e->DeleteLocalRef(cls);
}
