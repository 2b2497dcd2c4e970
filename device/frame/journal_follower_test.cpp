// The frame follows the companion's journal as it grows, a line cut between two writes, a
// journal made anew and a journal turning into its older file; its own journal stays bounded.
#include "device/frame/journal_follower.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The companion turns its journal when a line would take it past its bound: the rest of the
// file being read comes first, then the new one; inotify says that something changed.
TEST(JournalFollowerTest, FollowsTheJournalIntoItsNextFile)
{
    std::string path = (std::filesystem::temp_directory_path() / "quillFrame_turn_test.txt").string();
    std::string older = olderJournalPath(path);
    EXPECT_EQ((std::filesystem::temp_directory_path() / "quillFrame_turn_test.old.txt").string(), older);
    append(path, "start pid=1\r\n", "wb");
    std::remove(older.c_str());
    JournalFollower follower;
    followJournal(&follower, path);
    ASSERT_LE(0, follower.changes) << "no inotify watch";
    pollfd idle = {follower.changes, POLLIN, 0};
    EXPECT_EQ(0, poll(&idle, 1, 0)) << "woken while the journal rests";

    append(path, "GESTURE button=1 gesture=press\r\n");
    std::rename(path.c_str(), older.c_str());
    append(path, "GESTURE button=2 gesture=press\r\n", "wb");
    pollfd changed = {follower.changes, POLLIN, 0};
    EXPECT_EQ(1, poll(&changed, 1, 0)) << "inotify says nothing of the change";
    EXPECT_EQ((std::vector<std::string>{"GESTURE button=1 gesture=press", "GESTURE button=2 gesture=press"}),
              newJournalLines(&follower));
    EXPECT_EQ(0, poll(&idle, 1, 0)) << "the changes seen are taken";
    append(path, "GESTURE button=3 gesture=press\r\n");
    EXPECT_EQ(std::vector<std::string>{"GESTURE button=3 gesture=press"}, newJournalLines(&follower));
    stopFollowing(&follower);
    std::remove(path.c_str());
    std::remove(older.c_str());
}

// The frame's own journal keeps the newest line in its file and never passes the bound.
TEST(JournalFollowerTest, OwnJournalStaysWithinItsBound)
{
    std::string path = (std::filesystem::temp_directory_path() / "quillFrame_bound_test.txt").string();
    std::string older = olderJournalPath(path);
    std::remove(path.c_str());
    std::remove(older.c_str());
    for (int i = 0; i < 1000; ++i) {
        std::string line = "line Button 1 \xC2\xB7 press \xC2\xB7 " + std::to_string(i);
        appendWithinBound(path, line, 1024);
        ASSERT_GE(1024u, std::filesystem::file_size(path)) << "after line " << i;
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(line + "\r\n", text.substr(text.size() - line.size() - 2)) << "the newest line";
    }
    EXPECT_GE(1024u, std::filesystem::file_size(older));
    std::remove(path.c_str());
    std::remove(older.c_str());
}

}  // namespace
