// Follows the companion's journal file as it grows: the whole lines written since the last
// look, across the journal turning into its older file ("NAME.txt" into "NAME.old.txt")
// when it reaches its bound. Only reads, so the companion never waits for it; inotify says
// when to look, so nothing runs while the journal rests. And the frame's own journal, kept
// within the same kind of bound. Plain C++ and POSIX.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct JournalFollower {
    std::string path;
    std::string olderPath;
    std::string folder;
    bool known = false;  // identity names the file being read
    ino_t identity = 0;
    off_t read = 0;
    std::string pending;  // a line not yet ended
    int changes = -1;     // inotify: readable once the journal's folder has changed
};

// "DIR/NAME.old.txt" for "DIR/NAME.txt".
std::string olderJournalPath(const std::string& path);

// Starts at the file's end: what was journalled before is not news. Watches the journal's
// folder (made when absent).
void followJournal(JournalFollower* follower, const std::string& path);
// The lines added since the last call (without their line ends), those written before the
// journal turned included; a journal made anew is read from its start. Takes the pending
// inotify events first.
std::vector<std::string> newJournalLines(JournalFollower* follower);
void stopFollowing(JournalFollower* follower);

// Appends one line and CR LF; a line that would take the file past bound bytes first turns
// it into its older file, replacing the one before, so the newest line is always in path.
void appendWithinBound(const std::string& path, const std::string& line, off_t bound);
