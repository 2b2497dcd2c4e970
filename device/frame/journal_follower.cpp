// A journal line is appended whole, but a look may fall between two writes: the part after
// the last line end waits for the next look. The file being read is known by its inode, so
// a look after the journal turned first reads the rest of the older file.
#include "device/frame/journal_follower.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Everything after the follower's offset in the open file.
void readRest(JournalFollower* follower, int file)
{
    char chunk[4096];
    ssize_t got;
    while ((got = pread(file, chunk, sizeof chunk, follower->read)) > 0) {
        follower->pending.append(chunk, static_cast<std::size_t>(got));
        follower->read += got;
    }
}

void takeLines(JournalFollower* follower, std::vector<std::string>* lines)
{
    for (std::size_t end; (end = follower->pending.find('\n')) != std::string::npos;
         follower->pending.erase(0, end + 1)) {
        std::string line = follower->pending.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
}

// The rest of the file the follower was reading, now the older file; a journal made anew,
// or turned more than once since the last look, has none.
void readTurnedFile(JournalFollower* follower, std::vector<std::string>* lines)
{
    int older = open(follower->olderPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (older >= 0 && fstat(older, &info) == 0 && info.st_ino == follower->identity)
        readRest(follower, older);
    if (older >= 0)
        close(older);
    takeLines(follower, lines);
}

void takeChanges(JournalFollower* follower)
{
    if (follower->changes < 0)
        return;
    alignas(inotify_event) char events[4096];
    while (read(follower->changes, events, sizeof events) > 0) {
    }
}

}  // namespace

std::string olderJournalPath(const std::string& path)
{
    const std::string suffix = ".txt";
    bool hasSuffix = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? path.substr(0, path.size() - suffix.size()) : path) + ".old.txt";
}

void followJournal(JournalFollower* follower, const std::string& path)
{
    stopFollowing(follower);
    follower->path = path;
    follower->olderPath = olderJournalPath(path);
    std::size_t slash = path.rfind('/');
    follower->folder = slash == std::string::npos ? "." : path.substr(0, slash);
    mkdir(follower->folder.c_str(), 0777);
    follower->changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (follower->changes >= 0 &&
        inotify_add_watch(follower->changes, follower->folder.c_str(),
                          IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        close(follower->changes);
        follower->changes = -1;
    }
    struct stat info;
    follower->known = stat(path.c_str(), &info) == 0;
    follower->identity = follower->known ? info.st_ino : 0;
    follower->read = follower->known ? info.st_size : 0;
    follower->pending.clear();
}

std::vector<std::string> newJournalLines(JournalFollower* follower)
{
    takeChanges(follower);
    std::vector<std::string> lines;
    int current = open(follower->path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    bool present = current >= 0 && fstat(current, &info) == 0;
    if (present && follower->known && info.st_ino == follower->identity) {
        if (info.st_size < follower->read) {  // made anew in place, shorter than before
            follower->read = 0;
            follower->pending.clear();
        }
    } else {
        if (follower->known)
            readTurnedFile(follower, &lines);
        follower->pending.clear();
        follower->known = present;
        follower->identity = present ? info.st_ino : 0;
        follower->read = 0;
    }
    if (present)
        readRest(follower, current);
    if (current >= 0)
        close(current);
    takeLines(follower, &lines);
    return lines;
}

void stopFollowing(JournalFollower* follower)
{
    if (follower->changes >= 0)
        close(follower->changes);
    follower->changes = -1;
}

void appendWithinBound(const std::string& path, const std::string& line, off_t bound)
{
    std::string text = line + "\r\n";
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0 && info.st_size + static_cast<off_t>(text.size()) > bound)
        std::rename(path.c_str(), olderJournalPath(path).c_str());
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}
