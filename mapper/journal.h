// The companion's journal, "\journal\quillWarp.txt" on the device: one line per message from
// quillWend (with the settings and profile files it could read at that moment), per
// recording signal and per gesture. And its own diagnostic log, "quillWarp.log" in the
// install folder, written only while quillWend's log switch has turned it on.
#pragma once
#include <string>

void journalLine(const std::string& line);

// " lang=0 delay=... button5=..." and " profiles=NAME.cfg:SIZE;..." as read now.
std::string announcementSnapshot();

extern bool diagnosticsOn;
void diagnostic(const std::string& line);

// 8-bit text of a wide string, for journal lines.
std::string narrowText(const wchar_t* text);
