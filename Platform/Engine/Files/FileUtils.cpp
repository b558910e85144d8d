/*
 * Turns resource names into paths and writes files under a writable folder. Lookups all go through
 * resolve(), which tries the search paths in order of adding and then the assets root;
 * fullPathForFilename() adds the report of a miss, while isFileExist() asks silently. Writing is
 * separate: writablePathFor() vets a name and writeFileAtomically() takes the finished path.
 */
#include "Engine/Files/FileUtils.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Compares whole components, so "a/../b" is caught while "a..b" passes.
bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// For "/a/b" this makes "/a", then "/a/b"; the search starts at 1 to step over the root slash.
// Results of mkdir are ignored, as a folder that already exists fails too.
void makeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) break;
    }
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetsRoot(const std::string& folder) {
    assetsRoot_ = folder.empty() ? "." : folder;
}

void FileUtils::addSearchPath(const std::string& folder) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) == searchPaths_.end())
        searchPaths_.push_back(folder);
}

void FileUtils::clearSearchPaths() {
    searchPaths_.clear();
}

std::string FileUtils::resolve(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    if (hasParentComponent(name)) return "";
    for (const auto& folder : searchPaths_) {
        // An absolute search path is used as it stands; others lie under the assets root as it is
        // at lookup time, so the root may be set after them.
        const std::string base = !folder.empty() && folder.front() == '/' ? folder : join(assetsRoot_, folder);
        std::string candidate = join(base, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = join(assetsRoot_, name);
    return isRegularFile(candidate) ? candidate : "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    std::string path = resolve(name);
    if (path.empty()) Missing::report("file", name);
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !resolve(name).empty();
}

// An empty result means either a missing file or an empty one; only the missing one is reported.
std::string FileUtils::getDataFromFile(const std::string& name) {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void FileUtils::setWritablePath(const std::string& folder) {
    // The closing slash is kept because writablePathFor() simply appends the name.
    writablePath_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!writablePath_.empty()) makeFolders(writablePath_.substr(0, writablePath_.size() - 1));
}

std::string FileUtils::writablePathFor(const std::string& name) const {
    if (!isSafeRelativeName(name)) return "";
    return writablePath_ + name;
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // Running up to and including the size lets a trailing slash show as an empty part, so "a/" is
    // refused like "a//b".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The bytes go to a temporary file in the same folder, since rename replaces a file in one step
// only within one file system. Until then the old file stays untouched, and a failure removes the
// temporary one. The process id keeps two processes from writing to the same temporary file.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    size_t written = 0;
    // One write may take only part of the bytes, so it goes on from where the last stopped and
    // retries after a signal.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    // Saved because close may overwrite it; a failed rename sets its own, read directly below.
    const int savedErrno = errno;
    ::close(fd);
    if (!complete || std::rename(temp.c_str(), path.c_str()) != 0) {
        logf("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(complete ? errno : savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace eng
