// The diagnostic log: its line format, the switch, appending across runs, and its bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/bounded_file.h"
#include "base/log.h"
#include "base/settings.h"
#include "tests/support/device.h"

namespace {

// Checks writeLog through its return value, 1 for a line written and 0 for one suppressed or lost,
// and through the bytes left in the log file. The tests set the global switch, prepare earlier
// content or hold a file open, then write and read back; expectLine checks the stamp in front of
// the message. The bound test works on both paths, the current log and the older one it turns
// into.
const std::wstring kLogPath = L"C:\\Program Files\\quillWEND\\quillWEND.log";
const std::wstring kOlderLogPath = L"C:\\Program Files\\quillWEND\\quillWEND.old.log";

// The switch is a global that outlives a test, so it is turned off before and after each one; a
// test that wants ordinary lines turns it on itself.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
        logSwitch = false;
    }
    void TearDown() override
    {
        logSwitch = false;
        device::reset();
    }
};

// "DD.MM,hh:mm:ss - " for the current day; the clock part is checked by shape only.
void expectLine(const std::string& line, const std::string& message)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char dayMonth[8];
    std::snprintf(dayMonth, sizeof dayMonth, "%02d.%02d,", now.wDay, now.wMonth);
    // 17 is the stamp: 6 for "05.03,", 8 for "14:07:09" and 3 for " - ". A wrong length ends this
    // helper here, before the fixed positions below are read.
    ASSERT_EQ(17 + message.size(), line.size()) << line;
    EXPECT_EQ(dayMonth, line.substr(0, 6)) << "day comes before month: " << line;
    for (int at : {6, 7, 9, 10, 12, 13})
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(line[at]))) << line;
    EXPECT_EQ(':', line[8]) << line;
    EXPECT_EQ(':', line[11]) << line;
    EXPECT_EQ(" - " + message, line.substr(14)) << line;
}

TEST_F(LogTest, OrdinaryLinesNeedTheSwitch)
{
    EXPECT_EQ(0, writeLog("quillWEND started"));
    EXPECT_FALSE(device::fileExists(kLogPath));
    logSwitch = true;
    EXPECT_EQ(1, writeLog("quillWEND started"));
    std::string text = device::readFile(kLogPath);
    // Two bytes from the last CR LF to the end mean that the text ends with it; an empty file
    // gives 1, since npos is the largest size_t.
    ASSERT_EQ(2u, text.size() - text.rfind("\r\n")) << "line ends with CR LF";
    expectLine(text.substr(0, text.size() - 2), "quillWEND started");
}

TEST_F(LogTest, FaultLinesAreWrittenWithTheSwitchOff)
{
    EXPECT_EQ(1, writeLog("** quillWend cannot start! **"));
    std::string text = device::readFile(kLogPath);
    expectLine(text.substr(0, text.size() - 2), "** quillWend cannot start! **");
}

TEST_F(LogTest, LinesAccumulateAfterEarlierContent)
{
    device::writeFile(kLogPath, "earlier run\r\n");
    // The switch is off here: the leading star is what gets these lines written.
    writeLog("* one");
    writeLog("* two");
    std::string text = device::readFile(kLogPath);
    ASSERT_EQ(0u, text.find("earlier run\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" - * one\r\n")) << text;
    EXPECT_LT(text.find("* one"), text.find("* two")) << text;
}

TEST_F(LogTest, FileHeldOpenByAnotherLosesTheLine)
{
    // This handle shares reading and writing but not deletion. OPEN_ALWAYS makes the empty file
    // that is read back at the end.
    HANDLE holder = CreateFileW(kLogPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_EQ(0, writeLog("* lost"));
    CloseHandle(holder);
    EXPECT_EQ("", device::readFile(kLogPath));
}

// Earlier lines leave the room given before the bound; the older log holds "oldest".
TEST_F(LogTest, ALineThatWouldPassTheBoundTurnsTheLogIntoTheOlderOne)
{
    const std::string kMessage = "* past the bound";
    // 17 + 16 + 2 = 35 bytes: stamp, message and CR LF.
    const std::size_t kLineSize = 17 + kMessage.size() + 2;
    const struct {
        const char* name;
        std::size_t room;
        bool olderHeld;  // by a reader that does not share deletion
        bool turns;
    } cases[] = {
        {"the line just fits", kLineSize, false, false},
        {"one byte short", kLineSize - 1, false, true},
        {"the older log held: written past the bound, not lost", kLineSize - 1, true, false},
    };
    for (const auto& c : cases) {
        // The 2 is the CR LF, so the file ends exactly c.room bytes below the bound: with 35 free
        // the new line just reaches it, with 34 it would pass it by one.
        const std::string earlier = std::string(kFileBound - c.room - 2, 'x') + "\r\n";
        device::writeFile(kLogPath, earlier);
        device::writeFile(kOlderLogPath, "oldest\r\n");
        // Without FILE_SHARE_DELETE the older log can be neither deleted nor replaced while this
        // handle is open, which blocks the turn.
        HANDLE reader = c.olderHeld ? CreateFileW(kOlderLogPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr)
                                    : INVALID_HANDLE_VALUE;
        EXPECT_EQ(1, writeLog(kMessage.c_str())) << c.name;
        if (reader != INVALID_HANDLE_VALUE)
            CloseHandle(reader);
        std::string now = device::readFile(kLogPath);
        std::string older = device::readFile(kOlderLogPath);
        if (c.turns) {
            EXPECT_EQ(earlier, older) << c.name << ": the earlier lines, the older log before them replaced";
            ASSERT_EQ(kLineSize, now.size()) << c.name << ": " << now;
            expectLine(now.substr(0, kLineSize - 2), kMessage);
            EXPECT_EQ(1, writeLog("* next"));
            // 35 for the first line and 17 + 6 + 2 = 25 for "* next" make 60 bytes, both lines in
            // the new log.
            EXPECT_EQ(kLineSize + 17 + 6 + 2, device::readFile(kLogPath).size()) << c.name << ": no turn again";
        } else {
            EXPECT_EQ("oldest\r\n", older) << c.name;
            EXPECT_EQ(earlier.size() + kLineSize, now.size()) << c.name;
            EXPECT_EQ(earlier, now.substr(0, earlier.size())) << c.name;
            // The 5 is " - " before the message and CR LF after it.
            EXPECT_EQ(" - " + kMessage + "\r\n", now.substr(now.size() - kMessage.size() - 5)) << c.name;
        }
    }
}

TEST_F(LogTest, InstallFolderTooLongForThePathWritesNothing)
{
    // 259 characters of folder leave no room for "\quillWEND.log".
    std::wstring folder = L"C:\\" + std::wstring(256, L'x');
    wcscpy(InstallFolder, folder.c_str());
    EXPECT_EQ(0, writeLog("* nowhere"));
}

}  // namespace
