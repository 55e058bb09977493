// The settings store survives a restart, reads typed values with defaults, and
// treats a broken file as empty without destroying it.
#include <gtest/gtest.h>
#include "HostTestUtil.h"
#include "engine/EngineReset.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

// Each test gets the engine reset and the writable path pointed at its own temporary directory, so
// the settings land in a file the test can also read or write directly. The tests write through
// the UserDefault singleton, then purge it, so that the next getInstance has to rebuild the values
// from UserDefault.xml instead of answering from memory. Without the purge, a check after a flush
// would prove nothing about the file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        FileUtils::getInstance()->setWritablePath(data.path());
    }
    void TearDown() override { engine::resetEngine(); }
    std::string file() const { return data / "UserDefault.xml"; }
    TempDir data;
};

TEST_F(SettingsTest, ValuesSurviveRestartOnlyAfterFlush) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("HASOBSTACLE", true);
    ud->setIntegerForKey("CLOCKMUSICID", 42);
    ud->setIntegerForKey("negative", -7);
    ud->setStringForKey("fgfdgfdgfdg", "2024-3-5");
    ud->setStringForKey("markup", "a <b> & \"c\"");
    // Leading, doubled and trailing spaces and a newline are what XML readers may trim or
    // condense, so the value must come back byte for byte.
    ud->setStringForKey("spaces", "  two  spaces\nand a line ");
    // Values are bytes: a lead byte with nothing after it must not take the '<' with it.
    ud->setStringForKey("bytes", "caf\xc3\xa9 \xd1<stray");
    ud->setDoubleForKey("ratio", 0.1);
    ASSERT_TRUE(ud->flush());
    // Set after the flush, so it exists in memory alone and must be gone after the purge.
    ud->setIntegerForKey("unflushed", 5);

    UserDefault::purge();  // a restarted process reads the file again
    ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("HASOBSTACLE"));
    EXPECT_EQ(ud->getIntegerForKey("CLOCKMUSICID"), 42);
    EXPECT_EQ(ud->getIntegerForKey("negative"), -7);
    EXPECT_EQ(ud->getStringForKey("fgfdgfdgfdg"), "2024-3-5");
    EXPECT_EQ(ud->getStringForKey("markup"), "a <b> & \"c\"");
    EXPECT_EQ(ud->getStringForKey("spaces"), "  two  spaces\nand a line ");
    EXPECT_EQ(ud->getStringForKey("bytes"), "caf\xc3\xa9 \xd1<stray");
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("ratio"), 0.1);
    EXPECT_FALSE(ud->isKeyExist("unflushed"));
    // Loading the file and reading values must not count as a change.
    EXPECT_FALSE(ud->isDirty());
}

TEST_F(SettingsTest, DefaultsForMissingOrMistypedValues) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("text", "not a number");
    // 99999999999 is above 2147483647, the largest 32-bit int, so the read below must give the
    // default 5, not a truncated number.
    ud->setStringForKey("big", "99999999999");
    EXPECT_EQ(ud->getIntegerForKey("absent", 3), 3);
    EXPECT_EQ(ud->getIntegerForKey("text", 4), 4);
    EXPECT_EQ(ud->getIntegerForKey("big", 5), 5);
    EXPECT_TRUE(ud->getBoolForKey("text", true));
    EXPECT_EQ(ud->getStringForKey("absent", "dflt"), "dflt");
    ud->setStringForKey("empty", "");
    EXPECT_TRUE(ud->isKeyExist("empty"));
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(ud->getStringForKey("empty", "dflt"), "");
}

TEST_F(SettingsTest, BrokenFileGivesEmptyStoreAndIsKeptUntilFlush) {
    // The first text holds a complete item before the missing end tag: a store that kept what it
    // had parsed would return 1 instead of the default 9.
    const char* broken[] = {"<userDefaultRoot><item key=\"a\">1</item>", "garbage \x01\x02", "<other/>", ""};
    for (const char* text : broken) {
        writeText(file(), text);
        UserDefault::purge();
        // Capturing starts before getInstance so that messages from the load are caught.
        engine::LogCapture logs;
        UserDefault* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("a", 9), 9) << text;
        // An empty file may be read without a log line.
        if (*text) {
            EXPECT_TRUE(logs.contains("UserDefault")) << text;
        }
        EXPECT_EQ(readText(file()), text);  // reading never rewrites it
    }
    UserDefault::getInstance()->setIntegerForKey("a", 2);
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    UserDefault::purge();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("a"), 2);
}

// The store's own flush goes through the atomic write: a process killed in the
// middle of it leaves the previous settings readable.
TEST_F(SettingsTest, FlushKilledMidWayKeepsThePreviousSettings) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("CLOCKMUSICID", 7);
    ASSERT_TRUE(ud->flush());
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Exit code 7 can come only from the hook; a flush that never called it would let the child
    // run on and fail the check.
    EXPECT_EXIT(
        {
            FileUtils::getInstance()->setBeforeRenameHookForTesting([](const std::string&) -> bool { _exit(7); });
            UserDefault::getInstance()->setIntegerForKey("CLOCKMUSICID", 8);
            UserDefault::getInstance()->setStringForKey("big", std::string(1 << 16, 'x'));
            UserDefault::getInstance()->flush();
        },
        ::testing::ExitedWithCode(7), "");
    // The parent's store still holds 7 in memory, so it is dropped to make the check read the
    // file.
    UserDefault::purge();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("CLOCKMUSICID"), 7);
    EXPECT_FALSE(UserDefault::getInstance()->isKeyExist("big"));
}

}  // namespace
