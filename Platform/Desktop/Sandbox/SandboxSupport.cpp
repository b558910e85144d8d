/*
 * Reads and writes whole JSON documents under the writable path, and posts callbacks to the main
 * queue that are dropped once their owner has gone.
 */
#include "Desktop/Sandbox/SandboxSupport.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"

#include <fstream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace desktop::sandbox {

rapidjson::Document readJsonFile(const std::string& name) {
    rapidjson::Document doc;
    const std::string path = eng::FileUtils::instance().writablePathFor(name);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) return doc;
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // The iterative parser does not recurse, so deeply nested input cannot exhaust the call stack.
    if (doc.Parse<rapidjson::kParseIterativeFlag>(content.c_str(), content.size()).HasParseError()) {
        eng::logf("Sandbox: %s is not JSON, starting afresh", name.c_str());
        // Callers see a broken file exactly as a missing one: a null document, for which
        // IsObject() is false.
        doc.SetNull();
    }
    return doc;
}

bool writeJsonFile(const std::string& name, const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    const std::string path = eng::FileUtils::instance().writablePathFor(name);
    return !path.empty() &&
           eng::FileUtils::writeFileAtomically(path, std::string(buffer.GetString(), buffer.GetSize()));
}

void later(const std::weak_ptr<void>& owner, std::function<void()> call) {
    // The capture is a weak reference, so a waiting call does not keep its owner alive.
    eng::MainQueue::post([owner, call = std::move(call)] {
        if (owner.lock()) call();
    });
}

} // namespace desktop::sandbox
