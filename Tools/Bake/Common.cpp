/*
 * Reads and writes the bake steps' files and gives checked access to their JSON. Text goes from
 * readFile through readJson into a document, which a JsonObject then views without copying, so the
 * document must outlive the readers made from it. The readers find a key, check its type and
 * report a mismatch through fail, which throws an Error with the file and the place in it.
 */
#include "Bake/Common.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bake {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path, "cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    fs::path temporary = path;
    // The process number keeps bakes running side by side from sharing a temporary file. Staying
    // in the target's folder lets the final rename replace the old file in one step.
    temporary += ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw Error(path, "cannot be written");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes can fail as late as this, for example on a full disk, so success is
        // judged after the flush.
        if (!out.flush()) {
            out.close();
            fs::remove(temporary);
            throw Error(path, "cannot be written");
        }
    }
    fs::rename(temporary, path);
}

rapidjson::Document readJson(const fs::path& path) {
    const std::string text = readFile(path);
    rapidjson::Document document;
    // The iterative parser keeps deep nesting off the call stack. Strings are copied into the
    // document, so text may go when this returns.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        // Count the line for a message an editor can jump to.
        const size_t offset = document.GetErrorOffset();
        const size_t line = 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
        throw Error(path, "malformed JSON at line " + std::to_string(line) + ": " +
                              rapidjson::GetParseError_En(document.GetParseError()));
    }
    return document;
}

std::string toJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    // Cuts decimals and does not round them: 1.23456 is written as 1.2345.
    writer.SetMaxDecimalPlaces(4);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

JsonObject::JsonObject(const fs::path& file, const rapidjson::Value& value, std::string where)
    : file_(file), value_(value), where_(std::move(where)) {
    if (!value_.IsObject()) fail("must be a JSON object");
}

void JsonObject::fail(const std::string& reason) const {
    // With where_ set to "bone 'arm'", a message ends in: bone 'arm' lacks the key 'name'.
    throw Error(file_, where_.empty() ? reason : where_ + " " + reason);
}

bool JsonObject::has(const char* key) const {
    // A key set to null counts as present, so the readers with a fallback reject it and do not use
    // the fallback.
    return value_.HasMember(key);
}

const rapidjson::Value& JsonObject::member(const char* key) const {
    // When a key is repeated in the object, the first one counts.
    const auto found = value_.FindMember(key);
    if (found == value_.MemberEnd()) fail(std::string("lacks the key '") + key + "'");
    return found->value;
}

double JsonObject::number(const char* key) const {
    const auto& v = member(key);
    if (!v.IsNumber()) fail(std::string("key '") + key + "' must be a number");
    return v.GetDouble();
}

double JsonObject::number(const char* key, double fallback) const {
    return has(key) ? number(key) : fallback;
}

int JsonObject::integer(const char* key) const {
    const auto& v = member(key);
    // IsInt is false for 5.0 and for values beyond 32 bits, not just for fractions.
    if (!v.IsInt()) fail(std::string("key '") + key + "' must be a whole number");
    return v.GetInt();
}

int JsonObject::integer(const char* key, int fallback) const {
    return has(key) ? integer(key) : fallback;
}

bool JsonObject::boolean(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    const auto& v = member(key);
    if (!v.IsBool()) fail(std::string("key '") + key + "' must be true or false");
    return v.GetBool();
}

std::string JsonObject::string(const char* key) const {
    const auto& v = member(key);
    if (!v.IsString()) fail(std::string("key '") + key + "' must be a string");
    // Passing the length keeps a string with an embedded null character whole.
    return std::string(v.GetString(), v.GetStringLength());
}

std::string JsonObject::string(const char* key, const std::string& fallback) const {
    return has(key) ? string(key) : fallback;
}

std::vector<double> JsonObject::numbers(const char* key, size_t count) const {
    const auto& v = member(key);
    // The length must match exactly; the overload with a fallback returns its default without this
    // check.
    if (!v.IsArray() || v.Size() != count)
        fail(std::string("key '") + key + "' must be an array of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const auto& item : v.GetArray()) {
        if (!item.IsNumber())
            fail(std::string("key '") + key + "' must be an array of " + std::to_string(count) + " numbers");
        out.push_back(item.GetDouble());
    }
    return out;
}

std::vector<double> JsonObject::numbers(const char* key, size_t count, const std::vector<double>& fallback) const {
    return has(key) ? numbers(key, count) : fallback;
}

const rapidjson::Value& JsonObject::array(const char* key) const {
    const auto& v = member(key);
    if (!v.IsArray()) fail(std::string("key '") + key + "' must be an array");
    return v;
}

JsonObject JsonObject::object(const char* key) const {
    const auto& v = member(key);
    if (!v.IsObject()) fail(std::string("key '") + key + "' must be an object");
    // Nested readers lengthen the place: 'movements' at the top, then 'movements' 'run' one level
    // down.
    return JsonObject(file_, v, where_.empty() ? std::string("'") + key + "'" : where_ + " '" + key + "'");
}

} // namespace bake
