// The frame follows the companion's journal as it grows, a line cut between two writes, and
// a journal made anew.
#include "device/frame/journal_follower.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void append(const std::string& path, const char* text, const char* mode = "ab")
{
    FILE* file = std::fopen(path.c_str(), mode);
    ASSERT_NE(nullptr, file);
    std::fputs(text, file);
    std::fclose(file);
}

TEST(JournalFollowerTest, NewWholeLinesOnly)
{
    std::string path = (std::filesystem::temp_directory_path() / "quillFrame_journal_test.txt").string();
    append(path, "start pid=1\r\n", "wb");
    JournalFollower follower;
    followJournal(&follower, path);
    EXPECT_EQ(std::vector<std::string>{}, newJournalLines(&follower)) << "what came before is not news";

    append(path, "GESTURE button=1 gesture=press\r\nGESTURE but");
    EXPECT_EQ(std::vector<std::string>{"GESTURE button=1 gesture=press"}, newJournalLines(&follower));
    append(path, "ton=2 gesture=hold\r\n");
    EXPECT_EQ(std::vector<std::string>{"GESTURE button=2 gesture=hold"}, newJournalLines(&follower));

    append(path, "PAUSED\r\n", "wb");  // made anew, shorter than before
    EXPECT_EQ(std::vector<std::string>{"PAUSED"}, newJournalLines(&follower));
    std::remove(path.c_str());
    EXPECT_EQ(std::vector<std::string>{}, newJournalLines(&follower)) << "no journal";
    append(path, "RESUMED\r\n", "wb");
    EXPECT_EQ(std::vector<std::string>{"RESUMED"}, newJournalLines(&follower));
    std::remove(path.c_str());
}

}  // namespace
