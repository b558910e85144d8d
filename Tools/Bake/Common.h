// What every bake step shares: the error that names the source at fault, file helpers that never
// leave half-written outputs behind, and typed readers for the JSON sources.
#pragma once

#include <rapidjson/document.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bake {

namespace fs = std::filesystem;

/// A source that cannot be baked. The message starts with the file at fault and says why.
class Error : public std::runtime_error {
public:
    Error(const fs::path& file, const std::string& reason) : std::runtime_error(file.string() + ": " + reason) {}
};

/// The whole file as bytes; throws Error when it cannot be read.
std::string readFile(const fs::path& path);
/// Writes the bytes through a temporary file renamed into place, creating missing folders, so an
/// interrupted bake never leaves a truncated output that looks up to date.
void writeFile(const fs::path& path, const std::string& bytes);

/// A parsed JSON source. Parse errors name the file and the offset.
rapidjson::Document readJson(const fs::path& path);
/// Pretty-printed JSON text of a document or value.
std::string toJson(const rapidjson::Value& value);

/// Typed access to one JSON object, for error messages of the form "file: key 'x' must be ...".
class JsonObject {
public:
    JsonObject(const fs::path& file, const rapidjson::Value& value, std::string where = "");

    bool has(const char* key) const;
    double number(const char* key) const;
    double number(const char* key, double fallback) const;
    int integer(const char* key) const;
    int integer(const char* key, int fallback) const;
    bool boolean(const char* key, bool fallback) const;
    std::string string(const char* key) const;
    std::string string(const char* key, const std::string& fallback) const;
    /// A fixed-length array of numbers.
    std::vector<double> numbers(const char* key, size_t count) const;
    std::vector<double> numbers(const char* key, size_t count, const std::vector<double>& fallback) const;
    const rapidjson::Value& array(const char* key) const;
    JsonObject object(const char* key) const;
    const rapidjson::Value& value() const { return value_; }
    const fs::path& file() const { return file_; }
    /// Throws an Error about this object.
    [[noreturn]] void fail(const std::string& reason) const;

private:
    const rapidjson::Value& member(const char* key) const;
    fs::path file_;
    const rapidjson::Value& value_;
    std::string where_;
};

} // namespace bake
