/*
 * Builds a small tree of files in a temporary folder and checks how FileUtils finds, refuses and
 * writes files there. Reading goes through the search paths in order and then the assets root,
 * while writing goes to a separate writable folder. The log lines are caught, so the tests can
 * also count what was reported.
 */
#include "Engine/Files/FileUtils.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets root lies one level below the temporary folder, which leaves room for
        // secret.txt outside it. The three files named UI/a.png differ in their text, so what is
        // read tells which folder it came from.
        top = temp.path();
        root = top / "assets";
        put("artworks/UI/a.png", "art a");
        put("extra/UI/a.png", "extra a");
        put("UI/a.png", "root a");
        // The length is given, because a string made from the literal alone would end at the zero
        // byte.
        put("UI/b.txt", std::string("b\0b", 3));
        std::ofstream(top / "secret.txt") << "outside";
        files.setAssetsRoot(root.string());
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture and must not outlive it.
    void TearDown() override { eng::setLogSink({}); }
    void put(const std::string& name, const std::string& bytes) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempFolder temp{"qorvane-files"};
    fs::path top, root;
    eng::FileUtils files;
    std::vector<std::string> log;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheAssetsRoot) {
    EXPECT_EQ(files.getStringFromFile("UI/a.png"), "root a");
    files.addSearchPath("artworks");
    EXPECT_EQ(files.getStringFromFile("UI/a.png"), "art a");
    // An absolute path is taken as it stands, while "artworks" is looked up under the assets root.
    files.addSearchPath((root / "extra").string());
    // Adding a path a second time changes neither the number of paths nor their order.
    files.addSearchPath("artworks");
    EXPECT_EQ(files.searchPaths().size(), 2u);
    EXPECT_EQ(files.getStringFromFile("UI/a.png"), "art a");
    files.clearSearchPaths();
    files.addSearchPath((root / "extra").string());
    EXPECT_EQ(files.getStringFromFile("UI/a.png"), "extra a");
    EXPECT_EQ(files.getDataFromFile("UI/b.txt"), std::string("b\0b", 3));
    files.clearSearchPaths();
    EXPECT_EQ(files.getStringFromFile("UI/a.png"), "root a");
    // An absolute name comes back unchanged when the file exists, even outside the assets root.
    EXPECT_EQ(files.fullPathForFilename((top / "secret.txt").string()), (top / "secret.txt").string());
    EXPECT_TRUE(log.empty());
}

TEST_F(FileUtilsTest, AMissIsEmptyAndReportedOncePerName) {
    // The record of misses is shared by the whole program, so what earlier tests left in it is
    // dropped first.
    eng::Missing::clear();
    // Asking whether a file exists is no miss, so nothing is recorded until a path or the contents
    // are wanted.
    EXPECT_FALSE(files.isFileExist("UI/none.png"));
    EXPECT_TRUE(eng::Missing::all().empty());
    EXPECT_EQ(files.fullPathForFilename("UI/none.png"), "");
    EXPECT_EQ(files.getDataFromFile("UI/none.png"), "");
    // "UI" exists but is a folder, which counts as a miss like a name that is not there.
    EXPECT_EQ(files.fullPathForFilename("UI"), "");
    EXPECT_EQ(eng::Missing::all(), (std::vector<eng::Missing::Entry>{{"file", "UI/none.png"}, {"file", "UI"}}));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(FileUtilsTest, NamesCannotClimbOutOfTheirFolder) {
    // From the assets root both names lead to the secret.txt that SetUp wrote, so false means the
    // name was refused and not that the file is absent.
    EXPECT_FALSE(files.isFileExist("../secret.txt"));
    EXPECT_FALSE(files.isFileExist("UI/../../secret.txt"));
    EXPECT_TRUE(files.isFileExist("UI/a.png"));

    files.setWritablePath((top / "data").string());
    // The path is given back with a slash at its end, and setting it has created the folder.
    EXPECT_EQ(files.getWritablePath(), (top / "data").string() + "/");
    EXPECT_TRUE(fs::is_directory(top / "data"));
    // Refused are absolute and empty names, empty parts as in "a//b", and parts that are "." or
    // "..". "..x" passes, since it merely begins with dots.
    const std::pair<const char*, bool> names[] = {
        {"houseads.png", true}, {"a/b.png", true}, {"..", false},   {"../x", false}, {"a/../../x", false},
        {"/etc/passwd", false}, {"", false},       {"a//b", false}, {"./x", false},  {"..x", true},
    };
    for (const auto& [name, safe] : names) {
        EXPECT_EQ(eng::FileUtils::isSafeRelativeName(name), safe) << name;
        EXPECT_EQ(files.writablePathFor(name).empty(), !safe) << name;
    }
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    files.setWritablePath((top / "data").string());
    const std::string path = files.writablePathFor("houseads.png");
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(path, "old"));
    const std::string bytes(100000, '\x89');
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(path, bytes));
    EXPECT_EQ(read(path), bytes);
    // One entry, the target itself: the temporary file of neither write is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(top / "data"), fs::directory_iterator()), 1);

    // A target that cannot be replaced keeps what it was.
    fs::create_directories(top / "data" / "folder" / "inside");
    // A file cannot take the place of a folder, so the last step of the write fails here. In the
    // next write the parent folder is missing.
    EXPECT_FALSE(eng::FileUtils::writeFileAtomically((top / "data" / "folder").string(), "x"));
    EXPECT_TRUE(fs::is_directory(top / "data" / "folder" / "inside"));
    EXPECT_FALSE(eng::FileUtils::writeFileAtomically((top / "nowhere" / "x.png").string(), "x"));
    EXPECT_EQ(log.size(), 2u);
    // The picture and the folder: the failed write has removed its temporary file too.
    EXPECT_EQ(std::distance(fs::directory_iterator(top / "data"), fs::directory_iterator()), 2);
}

} // namespace
