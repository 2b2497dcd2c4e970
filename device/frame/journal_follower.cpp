// A journal line is appended whole, but a look may fall between two writes: the part after
// the last line end waits for the next look.
#include "device/frame/journal_follower.h"

#include <sys/stat.h>

#include <cstdio>

void followJournal(JournalFollower* follower, const std::string& path)
{
    follower->path = path;
    struct stat info;
    follower->read = stat(path.c_str(), &info) == 0 ? info.st_size : 0;
    follower->pending.clear();
}

std::vector<std::string> newJournalLines(JournalFollower* follower)
{
    std::vector<std::string> lines;
    struct stat info;
    if (stat(follower->path.c_str(), &info) != 0) {
        follower->read = 0;
        follower->pending.clear();
        return lines;
    }
    if (info.st_size < follower->read) {
        follower->read = 0;
        follower->pending.clear();
    }
    if (info.st_size == follower->read)
        return lines;
    FILE* file = std::fopen(follower->path.c_str(), "rb");
    if (!file)
        return lines;
    if (std::fseek(file, static_cast<long>(follower->read), SEEK_SET) == 0) {
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            follower->pending.append(chunk, got);
            follower->read += static_cast<off_t>(got);
        }
    }
    std::fclose(file);
    for (std::size_t end; (end = follower->pending.find('\n')) != std::string::npos;
         follower->pending.erase(0, end + 1)) {
        std::string line = follower->pending.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
