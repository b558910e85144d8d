// A string table as it lies in the packaged files: any file gives texts or fallbacks, never a
// crash, whatever the types and depths of its members.
#include "GameEngine/LocalizationManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        static const test::TempFolder made("qorvane-fuzz-texts");
        eng::FileUtils::instance().setAssetsRoot(made.path().string());
        eng::setLogSink([](const std::string&) {});
        return made.path();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(folder() / "localized_en.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LocalizationManager::destroyInstance();
    LocalizationManager* texts = LocalizationManager::getInstance();
    (void)texts->getString("NOTICE_TEXT", "");
    (void)texts->getString("ALIEN_NAME", {0}, "");
    (void)texts->getString("ALIEN_DESCRIPTION", {3, 6}, "");
    (void)texts->getString("NOTIFICATION_DAILY_2100", {2}, "fallback");
    (void)texts->getString("", {-1}, "");
    (void)texts->getStringArraySize("ALIEN_NAME");
    (void)texts->getStringArraySize("NOTICE_TEXT");
    LocalizationManager::destroyInstance();
    return 0;
}
