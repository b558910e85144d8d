// The one small table of operations between the game and its host layer.
//
// The game reaches its host only through `CommonFunction`, which names each host method by name
// and type descriptor (the descriptor grammar of the JVM: "(Ljava/lang/String;I)Z" and so on).
// A host runtime answers those calls. There are two: the JNI runtime, which calls a real host
// object in a JVM, and the desktop host, which answers the methods that mean something on a
// desktop and lacks the rest. A missing host object or method is not an error: the caller then
// uses its neutral result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// One argument or result of a host call. Text is UTF-8.
using HostValue = std::variant<std::monostate, std::string, int32_t, float, bool, int64_t, std::vector<int32_t>>;

class HostRuntime {
public:
    virtual ~HostRuntime() = default;

    /// True when the host's bridge object can be reached.
    virtual bool hasHostObject() = 0;

    /// Calls the host method `name` with the type `descriptor`, the arguments in order.
    /// Returns no value when the host object or the method is missing; a void method returns
    /// std::monostate.
    virtual std::optional<HostValue> call(const std::string& name, const std::string& descriptor,
                                          const std::vector<HostValue>& args) = 0;

    /// Registers the natives through which the host calls back (`CommonFunction::deliverCommon`
    /// and `CommonFunction::deliverVideoEvent`). `names` are the native method names, in order.
    virtual void registerNatives(const std::vector<std::string>& names) = 0;

    /// The runtime in force, or null when there is no host at all.
    static HostRuntime* current();
    /// Installs the runtime for the whole process; null removes it.
    static void install(std::unique_ptr<HostRuntime> runtime);
};
