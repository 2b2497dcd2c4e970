// The stand-ins' journals: one line per message, call or command line received, appended
// to C:\journal\NAME.txt, where tests read them; past 64 kB it turns into NAME.old.txt.
#pragma once
#include <string>

void appendJournal(const wchar_t* name, const std::string& line);
