// The diagnostic log, "%s\quillWEND.log" in the install folder: fault lines (beginning
// with "*") always, other lines only while the log switch is on.
#pragma once
#include <string>

// Off at every start; flipped on the About page.
extern bool logSwitch;

// Appends one time-stamped line; 1 when written, 0 when skipped or the file would not open.
int writeLog(const char* message);

// Appends one time-stamped line to the file of that name in the install folder, whatever
// the switch; 1 when written. The companion mapper keeps its own log this way.
int appendLogLine(const wchar_t* fileName, const char* message);

// Appends one line and CR LF to the file at path (made when absent), opened for the one
// write and shared for reading, so that a reader always sees whole lines; a reader holding
// it for a moment is waited out (half a second at most). The journals are written this way.
void appendJournalLine(const wchar_t* path, const std::string& line);
