// The diagnostic log, "%s\quillWEND.log" in the install folder: fault lines (beginning
// with "*") always, other lines only while the log switch is on. Like the journals it keeps
// within kFileBound, turning into "quillWEND.old.log" (replacing the one before) when a line
// would take it past that.
#pragma once

// Off at every start; flipped on the About page.
extern bool logSwitch;

// Appends one time-stamped line; 1 when written, 0 when skipped or the file would not open.
int writeLog(const char* message);

// Appends one time-stamped line to the log NAME.log in the install folder (NAME.old.log
// being its older file), whatever the switch; 1 when written, 0 when it would not open or
// either name would not fit a path buffer. The companion mapper keeps its own log this way.
int appendLogLine(const wchar_t* name, const char* message);
