// Files: finding packaged resources through ordered search paths, reading them, and writing files
// in the game's data folder.
//
// A resource name such as "UI/bg/bg_white.png" is looked up in each search path in order, then in
// the assets root; a relative search path counts from the assets root. An absolute path is used as
// it is. A name with a ".." component is never resolved, so a name that came from outside input
// cannot reach above its folder. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    /// The process-wide instance.
    static FileUtils& instance();

    /// The folder of the packaged resources (set by the platform at start-up).
    void setAssetsRoot(const std::string& folder);
    const std::string& assetsRoot() const { return assetsRoot_; }

    /// Appends a folder to the search paths; a folder already listed is not added twice.
    void addSearchPath(const std::string& folder);
    /// Forgets every search path; the assets root stays.
    void clearSearchPaths();
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The path of the first file called `name` among the search paths, then in the assets root;
    /// an absolute path as it is. A miss gives "" and is reported to the list of missing resources.
    std::string fullPathForFilename(const std::string& name);
    /// True when `name` resolves to an existing file (a miss is not logged).
    bool isFileExist(const std::string& name) const;
    /// The whole content of the file `name` resolves to; "" when there is none or it cannot be read.
    std::string getDataFromFile(const std::string& name);
    /// The same, for text files.
    std::string getStringFromFile(const std::string& name) { return getDataFromFile(name); }

    /// The game's data folder, ending in "/" (set by the platform; created when it is set).
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath() const { return writablePath_; }
    /// The path of `name` inside the data folder, or "" when `name` is absolute or has a ".."
    /// component. Use it for every name that comes from outside input.
    std::string writablePathFor(const std::string& name) const;

    /// Writes `bytes` to `path` as a whole: a temporary file in the same folder, flushed to disk,
    /// then renamed over the target, so a reader sees the old file or the new one, never a part.
    /// Returns false (and logs) when the folder refuses; the old file then stays as it was.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes);

    /// True for a relative name without "." or ".." components or empty parts.
    static bool isSafeRelativeName(const std::string& name);

private:
    std::string resolve(const std::string& name) const;

    std::string assetsRoot_ = ".";
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace eng
