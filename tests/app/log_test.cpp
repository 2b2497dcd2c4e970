// The diagnostic log: its line format, the switch, and appending across runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "tests/support/device.h"

namespace {

const std::wstring kLogPath = L"C:\\Program Files\\quillWEND\\quillWEND.log";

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
    writeLog("* one");
    writeLog("* two");
    std::string text = device::readFile(kLogPath);
    ASSERT_EQ(0u, text.find("earlier run\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" - * one\r\n")) << text;
    EXPECT_LT(text.find("* one"), text.find("* two")) << text;
}

TEST_F(LogTest, FileHeldOpenByAnotherLosesTheLine)
{
    HANDLE holder = CreateFileW(kLogPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_EQ(0, writeLog("* lost"));
    CloseHandle(holder);
    EXPECT_EQ("", device::readFile(kLogPath));
}

TEST_F(LogTest, InstallFolderTooLongForThePathWritesNothing)
{
    // 259 characters of folder leave no room for "\quillWEND.log".
    std::wstring folder = L"C:\\" + std::wstring(256, L'x');
    wcscpy(InstallFolder, folder.c_str());
    EXPECT_EQ(0, writeLog("* nowhere"));
}

}  // namespace
