// The diagnostic log, "%s\quillWEND.log" in the install folder: fault lines (beginning
// with "*") always, other lines only while the log switch is on.
#pragma once

// Off at every start; flipped on the About page.
extern bool logSwitch;

// Appends one time-stamped line; 1 when written, 0 when skipped or the file would not open.
int writeLog(const char* message);

// Appends one time-stamped line to the file of that name in the install folder, whatever
// the switch; 1 when written. The companion mapper keeps its own log this way.
int appendLogLine(const wchar_t* fileName, const char* message);
