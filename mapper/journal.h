// The companion's journal, "\journal\quillWarp.txt" on the device: one line per message from
// quillWend (with the settings and profile files it could read at that moment), per
// recording signal and per gesture. It stays within kJournalBound: a line that would take
// it past the bound first turns it into "\journal\quillWarp.old.txt" (replacing the one
// before) and begins a new one, so the newest line is always in quillWarp.txt. And its own
// diagnostic log, "quillWarp.log" in the install folder, written only while quillWend's log
// switch has turned it on.
#pragma once
#include <string>

constexpr unsigned kJournalBound = 64 * 1024;

void journalLine(const std::string& line);

// Appends one line and CR LF to the journal at path the same way, turning it into olderPath
// when the line would take it past bound bytes. The device's stand-ins keep their journals so.
void appendWithinBound(const wchar_t* path, const wchar_t* olderPath, const std::string& line, unsigned bound);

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
