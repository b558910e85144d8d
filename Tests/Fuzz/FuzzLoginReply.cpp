// The login service's reply, as any server might send it: the client reads what it can use and
// drops the rest, never failing badly, whatever the members' types and depths.
#include "GameEngine/Ads/VESTRA.h"
#include "GameEngine/Settings.h"

#include "Engine/Base/Log.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void setUpOnce() {
    static const bool ready = [] {
        eng::setLogSink([](const std::string&) {});
        Settings::loadDefaultsFromText(R"({"SAVE_KEY":"Qorvane#2026"})");
        const std::filesystem::path tmp =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto file = tmp / ("qorvane-fuzz-login-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(file);
        eng::SettingsStore::setInstance(eng::SettingsStore::open(file.string()));
        return true;
    }();
    (void)ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    eng::HttpResponse reply;
    reply.succeeded = true;
    reply.code = 200;
    reply.tag = "LOGIN";
    reply.body.assign(reinterpret_cast<const char*>(data), size);
    VESTRA::destroyInstance();
    VESTRA::getInstance()->onHttpRequestCompleted(nullptr, &reply);
    VESTRA::destroyInstance();
    return 0;
}
