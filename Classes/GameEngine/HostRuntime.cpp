/*
 * Holds the process's one host runtime in a function-local static, built on first use.
 */
#include "GameEngine/HostRuntime.h"

namespace {
std::unique_ptr<HostRuntime>& slot() {
    static std::unique_ptr<HostRuntime> runtime;
    return runtime;
}
} // namespace

HostRuntime* HostRuntime::current() {
    return slot().get();
}

// Replacing the runtime destroys the previous one, so a pointer from current() must not be kept
// across this call.
void HostRuntime::install(std::unique_ptr<HostRuntime> runtime) {
    slot() = std::move(runtime);
}
