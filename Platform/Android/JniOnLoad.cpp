// Entry point when the host loads the game as a library into its JVM: from then on every host
// call of the game goes through JNI.
#include "JniHostRuntime.h"

#include <memory>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    HostRuntime::install(std::make_unique<JniHostRuntime>(vm));
    return JNI_VERSION_1_6;
}
