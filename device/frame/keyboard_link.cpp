// The driver's process is the frame's own child and ends before the frame does.
#include "device/frame/keyboard_link.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Runs the keyboard driver as a child process and exchanges text lines with it over its standard
// input and output. Starting fills the KeyboardLink the other functions share, where -1 marks a
// closed end; stopping closes the driver's input before waiting for it. The wait is timed by a
// monotonic clock, which setting the system's date does not move.
long long nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

// True means only that fork worked: a command that cannot be run ends the child with 127, seen
// here as end of file.
bool startKeyboardDriver(KeyboardLink* link, std::vector<char*>& command)
{
    int input[2], output[2];
    if (pipe(input) != 0)
        return false;
    if (pipe(output) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    link->process = fork();
    if (link->process == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        // The child's own copy of input[1] would keep its standard input from ever ending.
        close(input[0]);
        close(input[1]);
        close(output[0]);
        close(output[1]);
        execvp(command[0], command.data());
        _exit(127);
    }
    // With output[1] still open here, reading would never meet end of file.
    close(input[0]);
    close(output[1]);
    link->toDriver = input[1];
    link->fromDriver = output[0];
    // A program started later must not inherit this end, or closing it here would not end the
    // driver's input.
    fcntl(link->toDriver, F_SETFD, FD_CLOEXEC);
    fcntl(link->fromDriver, F_SETFD, FD_CLOEXEC);
    fcntl(link->fromDriver, F_SETFL, O_NONBLOCK);
    return link->process > 0;
}

namespace {

void tell(KeyboardLink* link, const std::string& line)
{
    if (link->toDriver >= 0 && write(link->toDriver, line.data(), line.size()) < 0)
        std::perror("quillFrame: keyboard driver");
}

}  // namespace

void tellKeyboardDriver(KeyboardLink* link, bool down, const char* keyName)
{
    tell(link, std::string(down ? "down " : "up ") + keyName + "\n");
}

void tellKeyboardFocus(KeyboardLink* link, unsigned long xWindow)
{
    char line[32];
    // At most 25 characters with a 64-bit id, so 32 bytes hold it.
    std::snprintf(line, sizeof line, "focus 0x%lx\n", xWindow);
    tell(link, line);
}

bool readKeyboardDriver(KeyboardLink* link, bool* companionRunning)
{
    char chunk[256];
    ssize_t got = read(link->fromDriver, chunk, sizeof chunk);
    if (got <= 0) {
        // EAGAIN only means nothing to read yet.
        if (got == 0 || errno != EAGAIN) {
            close(link->fromDriver);
            link->fromDriver = -1;
        }
        return false;
    }
    link->pending.append(chunk, static_cast<std::size_t>(got));
    bool said = false;
    // "companion run" waits in pending until "ning" and its line end arrive; of several answers
    // the last one counts.
    for (std::size_t end; (end = link->pending.find('\n')) != std::string::npos; link->pending.erase(0, end + 1)) {
        std::string line = link->pending.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "companion running" || line == "companion none") {
            *companionRunning = line == "companion running";
            said = true;
        }
    }
    return said;
}

void stopKeyboardDriver(KeyboardLink* link)
{
    if (link->toDriver >= 0)
        close(link->toDriver);
    link->toDriver = -1;
    if (link->process > 0) {
        bool ended = false;
        for (long long deadline = nowMs() + 10000; !ended && nowMs() < deadline;) {
            ended = waitpid(link->process, nullptr, WNOHANG) == link->process;
            if (!ended)
                usleep(20000);
        }
        // After SIGTERM the blocking wait collects the child, leaving no zombie.
        if (!ended) {
            kill(link->process, SIGTERM);
            waitpid(link->process, nullptr, 0);
        }
        link->process = -1;
    }
    if (link->fromDriver >= 0)
        close(link->fromDriver);
    link->fromDriver = -1;
}
