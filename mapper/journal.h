// The companion's journal, "\journal\quillWarp.txt" on the device: one line per message from
// quillWend (with the settings and profile files it could read at that moment), per
// recording signal and per gesture. It stays within kFileBound: a line that would take it
// past the bound first turns it into "\journal\quillWarp.old.txt" (replacing the one before)
// and begins a new one, so the newest line is always in quillWarp.txt. And its own
// diagnostic log, "quillWarp.log" in the install folder (within the same bound, its older
// file "quillWarp.old.log"), written only while quillWend's log switch has turned it on.
#pragma once
#include <string>

void journalLine(const std::string& line);

// The profile files as they are now are what the next snapshot compares with.
void rememberProfileFiles();
// " lang=0 delay=... button5=..." and " profiles=COUNT changed=NAME.cfg:SIZE;...
// unreadable=NAME.cfg;..." as read now: of the profile files only those that changed since
// the last snapshot (or rememberProfileFiles) and those that cannot be opened are named; a
// file taken away is "NAME.cfg:gone".
std::string announcementSnapshot();

extern bool diagnosticsOn;
void diagnostic(const std::string& line);

// 8-bit text of a wide string, for journal lines.
std::string narrowText(const wchar_t* text);
