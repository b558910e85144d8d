// What the sandbox services share: their small JSON files in the data folder, written whole or
// not at all, and results delivered in a later frame.
#pragma once

#include <functional>
#include <memory>
#include <rapidjson/document.h>
#include <string>

namespace desktop::sandbox {

/// The document in the data folder's file `name`; a null document when it is missing or broken.
rapidjson::Document readJsonFile(const std::string& name);
/// Writes the document to the data folder's file `name` in one piece. False (logged) on failure.
bool writeJsonFile(const std::string& name, const rapidjson::Document& doc);

/// Runs `call` on the main thread in a later frame, unless `owner` has gone by then.
void later(const std::weak_ptr<void>& owner, std::function<void()> call);

/// Something a service hands to later(): it goes when the service does.
using Lifetime = std::shared_ptr<int>;
inline Lifetime makeLifetime() {
    return std::make_shared<int>(0);
}

/// `work` made safe to run after its service has gone (it then does nothing): for sheet buttons
/// and timers, which may outlive the service.
inline std::function<void()> guarded(const Lifetime& lifetime, std::function<void()> work) {
    return [alive = std::weak_ptr<int>(lifetime), work = std::move(work)] {
        if (alive.lock()) work();
    };
}

} // namespace desktop::sandbox
