// The login service's reply, as any server might send it: the client reads what it can use and
// drops the rest, never failing badly, whatever the members' types and depths.
#include "GameEngine/Ads/VESTRA.h"
#include "GameEngine/Settings.h"
#include "TempFolder.h"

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
        static const test::TempFolder folder("qorvane-fuzz-login");
        eng::SettingsStore::setInstance(eng::SettingsStore::open(folder.file("settings.sqlite")));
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
