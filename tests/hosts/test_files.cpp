// File lookup rules and the atomic replacement that protects user data from a
// process dying mid-write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include "HostTestUtil.h"
#include "common/AppIdentity.h"
#include "engine/EngineReset.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        fu = FileUtils::getInstance();
        mkdir((assets / "sub").c_str(), 0755);
        mkdir((data / "").c_str(), 0755);
        writeText(assets / "root.txt", "root");
        writeText(assets / "sub/both.txt", "from sub");
        writeText(assets / "both.txt", "from root");
        writeText(data / "saved.txt", "saved");
        writeText(data / "root.txt", "writable copy");
        fu->setAssetRoot(assets.path());
        fu->setWritablePath(data.path());
    }
    void TearDown() override { engine::resetEngine(); }

    TempDir assets, data;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, FullPathLookupOrder) {
    fu->addSearchPath("sub");
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"both.txt", assets / "sub/both.txt"},        // search paths before the root
        {"root.txt", assets / "root.txt"},            // assets before the writable copy
        {"saved.txt", data / "saved.txt"},            // found only in the writable directory
        {"assets/both.txt", assets / "both.txt"},     // explicit asset prefix skips search paths
        {"/etc/hostname", "/etc/hostname"},           // absolute passes through
        {"missing.png", assets / "missing.png"},      // not found: where it would be
    };
    for (const auto& c : cases) EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_TRUE(fu->isFileExist("saved.txt"));
    EXPECT_FALSE(fu->isFileExist("missing.png"));
    EXPECT_FALSE(fu->isFileExist(""));
    EXPECT_FALSE(fu->isFileExist("sub"));  // a directory is not a file
}

TEST_F(FileUtilsTest, WholeFileReadsAndMissingFiles) {
    size_t size = 0;
    unsigned char* buffer = fu->getFileData("root.txt", "rb", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "root");
    EXPECT_EQ(buffer[size], 0);  // usable as text in place
    free(buffer);

    engine::LogCapture logs;
    size = 99;
    EXPECT_EQ(fu->getFileData("nope.bin", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(logs.contains("nope.bin"));
    EXPECT_EQ(fu->getStringFromFile("nope.bin"), "");
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedAndEndsWithSlash) {
    std::string nested = data.path() + "a/b/c";
    fu->setWritablePath(nested);
    EXPECT_EQ(fu->getWritablePath(), nested + "/");
    struct stat st;
    EXPECT_EQ(stat(nested.c_str(), &st), 0);

    // The directory's name is the application's, handed over as every host starts.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    FileUtils::destroyInstance();
    applyAppIdentity();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data.path() + "bubble-ark/");
    unsetenv("XDG_DATA_HOME");
}

// A relative data directory (`--data-dir dd`) is made absolute, so a name the
// caller joined with it is not put under the directory a second time.
TEST_F(FileUtilsTest, RelativeWritableAndAssetDirectoriesAreMadeAbsolute) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(data.path().c_str()), 0);
    fu->setWritablePath("rel");
    EXPECT_EQ(fu->getWritablePath(), data.path() + "rel/");
    ASSERT_TRUE(fu->writeFileAtomically(fu->getWritablePath() + "joined.txt", std::string("once")));
    EXPECT_EQ(readText(data / "rel/joined.txt"), "once");
    // The asset root too: a relative --assets must still find the sheets once
    // their names have been joined with it and looked up again.
    ASSERT_TRUE(fu->writeFileAtomically(fu->getWritablePath() + "sheet.plist", std::string("x")));
    fu->setAssetRoot("rel");
    EXPECT_EQ(fu->fullPathForFilename("sheet.plist"), data.path() + "rel/sheet.plist");
    EXPECT_EQ(fu->fullPathForFilename(fu->fullPathForFilename("sheet.plist")), data.path() + "rel/sheet.plist");
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFile) {
    ASSERT_TRUE(fu->writeFileAtomically("settings.xml", std::string("first version, long text")));
    ASSERT_TRUE(fu->writeFileAtomically("settings.xml", std::string("second")));
    EXPECT_EQ(readText(data / "settings.xml"), "second");
    // No temp file is left behind by a good write.
    for (const auto& n : listDir(data.path())) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
}

TEST_F(FileUtilsTest, AbandonedWriteKeepsOldContentAndNextWriteSweepsTemp) {
    ASSERT_TRUE(fu->writeFileAtomically("progress.xml", std::string("old")));
    engine::LogCapture logs;
    fu->setBeforeRenameHookForTesting([](const std::string&) { return false; });
    EXPECT_FALSE(fu->writeFileAtomically("progress.xml", std::string("new but never renamed")));
    fu->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(readText(data / "progress.xml"), "old");
    int temps = 0;
    for (const auto& n : listDir(data.path())) temps += n.find("progress.xml.tmp-") == 0;
    EXPECT_EQ(temps, 1);  // exactly what a crash would leave

    ASSERT_TRUE(fu->writeFileAtomically("progress.xml", std::string("newer")));
    EXPECT_EQ(readText(data / "progress.xml"), "newer");
    for (const auto& n : listDir(data.path())) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
}

TEST_F(FileUtilsTest, ProcessKilledBeforeRenameLeavesOldFile) {
    ASSERT_TRUE(fu->writeFileAtomically("UserDefault.xml", std::string("<old/>")));
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            fu->setBeforeRenameHookForTesting([](const std::string&) -> bool { _exit(7); });
            fu->writeFileAtomically("UserDefault.xml", std::string(1 << 20, 'x'));
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(readText(data / "UserDefault.xml"), "<old/>");
}

TEST_F(FileUtilsTest, FailedWriteLeavesOldFile) {
    ASSERT_TRUE(fu->writeFileAtomically("keep.txt", std::string("keep")));
    engine::LogCapture logs;
    EXPECT_FALSE(fu->writeFileAtomically(data.path() + "no/such/dir/keep.txt", std::string("x")));
    EXPECT_FALSE(fu->writeFileAtomically("", std::string("x")));
    EXPECT_EQ(readText(data / "keep.txt"), "keep");
    EXPECT_FALSE(logs.lines().empty());
}

}  // namespace
