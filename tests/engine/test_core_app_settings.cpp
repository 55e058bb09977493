// The application's names reach the engine only through AppSettings: the
// default writable directory and the log prefix follow them, and an application
// that names nothing gets the neutral defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;
using coretest::ScopedAppSettings;

namespace {

// Points XDG_DATA_HOME at a new temporary directory for each test, so that the writable path is
// created there and not in the user's own data, and puts the variable back afterwards.
class AppSettingsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/engine-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_strHome = std::string(tmpl) + "/";
        const char* old = std::getenv("XDG_DATA_HOME");
        // Kept apart from the text, so that a variable that was unset is unset again and not left
        // as an empty one.
        m_bHadXdg = old != nullptr;
        if (old) m_strOldXdg = old;
        setenv("XDG_DATA_HOME", m_strHome.c_str(), 1);
    }
    void TearDown() override {
        if (m_bHadXdg) setenv("XDG_DATA_HOME", m_strOldXdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        CoreTest::TearDown();
        std::string cmd = "rm -rf '" + m_strHome + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // What one log call writes to stderr.
    static std::string stderrOfLog(const char* text) {
        // The redirection works on the file descriptor, below stdio's buffer. Flushing first keeps
        // earlier text out of the capture; the flush after the call puts the line into it before
        // the old descriptor returns.
        std::fflush(stderr);
        FILE* capture = std::tmpfile();
        int saved = dup(fileno(stderr));
        dup2(fileno(capture), fileno(stderr));
        log("%s", text);
        std::fflush(stderr);
        dup2(saved, fileno(stderr));
        close(saved);
        std::rewind(capture);
        std::string out;
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, capture)) out.append(buf, n);
        std::fclose(capture);
        return out;
    }
    std::string m_strHome, m_strOldXdg;
    bool m_bHadXdg = false;
};

TEST_F(AppSettingsTest, WritableDirectoryAndLogLinesFollowTheApplicationsNames) {
    struct Case { const char* dataDir; const char* tag; std::string expectedDir, expectedLine; };
    const Case cases[] = {
        {"", "", "engine-app/", "hello\n"},  // the neutral defaults
        {"my-game", "my-game", "my-game/", "my-game: hello\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir);
        AppSettings s;
        s.strDataDirName = c.dataDir;
        s.strLogTag = c.tag;
        ScopedAppSettings scoped(s);
        // Drops the current instance, so that the next getInstance() builds one under this case's
        // names and the temporary home.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), m_strHome + c.expectedDir);
        struct stat st;
        EXPECT_EQ(stat((m_strHome + c.expectedDir).c_str(), &st), 0) << "created on first use";
        EXPECT_EQ(stderrOfLog("hello"), c.expectedLine);
    }
}

}  // namespace
