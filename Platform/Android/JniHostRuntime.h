// The host runtime of a JVM host: calls the methods of the host's bridge object through JNI.
// The host object and each method are looked up anew on every call, so a host that replaces its
// bridge object is always reached.
#pragma once

#include "GameEngine/HostRuntime.h"

#include <jni.h>

class JniHostRuntime final : public HostRuntime {
public:
    /// `vm` must outlive the runtime.
    explicit JniHostRuntime(JavaVM* vm) : vm_(vm) {}

    bool hasHostObject() override;
    std::optional<HostValue> call(const std::string& name, const std::string& descriptor,
                                  const std::vector<HostValue>& args) override;
    void registerNatives(const std::vector<std::string>& names) override;

private:
    /// The calling thread's environment, attaching the thread when it is new to the JVM.
    JNIEnv* env();
    /// A new local reference to the host object, or null (with any pending exception cleared).
    jobject hostObject(JNIEnv* env, jclass* bridgeClass);

    JavaVM* vm_;
};
