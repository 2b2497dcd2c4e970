// The frame's side of the device's keyboard driver: the Wine program started as a child with
// a pipe each way. The frame writes "down KEY" / "up KEY" and "focus XID"; the driver answers whether a
// companion runs. Plain POSIX.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct KeyboardLink {
    pid_t process = -1;
    int toDriver = -1;
    int fromDriver = -1;  // non-blocking; -1 once the driver has closed it
    std::string pending;
};

// Starts the command (null-ended argument list) with the pipes; false when it cannot.
bool startKeyboardDriver(KeyboardLink* link, std::vector<char*>& command);
// Tells the driver that a key went down or up.
void tellKeyboardDriver(KeyboardLink* link, bool down, const char* keyName);
// Tells the driver which of the screen's X windows has the display's keyboard now: the host's
// keys go to that one's program, whichever window is in front.
void tellKeyboardFocus(KeyboardLink* link, unsigned long xWindow);
// Reads what the driver has said; returns true when it said whether a companion runs,
// with the answer in *companionRunning.
bool readKeyboardDriver(KeyboardLink* link, bool* companionRunning);
// Ends the driver's input, which makes it send up every key still down and end; waits for
// it by its process id (ended after 10 s).
void stopKeyboardDriver(KeyboardLink* link);
