// Follows the companion's journal file as it grows: the whole lines written since the last
// look. Only reads, so the companion never waits for it. Plain C++ and POSIX.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct JournalFollower {
    std::string path;
    off_t read = 0;
    std::string pending;  // a line not yet ended
};

// Starts at the file's end: what was journalled before is not news.
void followJournal(JournalFollower* follower, const std::string& path);
// The lines added since the last call (without their line ends); a journal made anew is read
// from its start.
std::vector<std::string> newJournalLines(JournalFollower* follower);
