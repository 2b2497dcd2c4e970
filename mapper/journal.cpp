// The journal's lines go through the shared appender; the snapshot reads what quillWend wrote.
#include "mapper/journal.h"

#include <windows.h>

#include <cstdio>

#include "base/log.h"
#include "base/paths.h"
#include "base/settings.h"

bool diagnosticsOn = false;

namespace {

const wchar_t kJournalFolder[] = L"\\journal";
const wchar_t kJournalFile[] = L"\\journal\\quillWarp.txt";

std::string settingsSnapshot()
{
    static const wchar_t* const names[] = {L"lang", L"delay", L"disabled", L"remapped", L"button1",
                                           L"button2", L"button3", L"button4", L"button5"};
    std::string out;
    HKEY key = nullptr;
    bool open = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", 0, KEY_READ, &key) ==
                ERROR_SUCCESS;
    for (const wchar_t* name : names) {
        char field[48];
        DWORD value = 0, size = sizeof value;
        if (open && RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS)
            std::snprintf(field, sizeof field, " %ls=%lu", name, static_cast<unsigned long>(value));
        else
            std::snprintf(field, sizeof field, " %ls=-", name);
        out += field;
    }
    if (open)
        RegCloseKey(key);
    return out;
}

std::string profilesSnapshot()
{
    std::string out = " profiles=";
    wchar_t pattern[kPathCapacity];
    if (!joinPath(pattern, kPathCapacity, {DocumentsFolder, L"\\quillWend\\*.cfg"}))
        return out;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return out;
    do {
        char entry[600];
        std::snprintf(entry, sizeof entry, "%ls:%lu;", found.cFileName, static_cast<unsigned long>(found.nFileSizeLow));
        out += entry;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return out;
}

}  // namespace

void journalLine(const std::string& line)
{
    CreateDirectoryW(kJournalFolder, nullptr);
    appendJournalLine(kJournalFile, line);
}

std::string announcementSnapshot()
{
    return settingsSnapshot() + profilesSnapshot();
}

void diagnostic(const std::string& line)
{
    if (diagnosticsOn)
        appendLogLine(L"quillWarp.log", line.c_str());
}

std::string narrowText(const wchar_t* text)
{
    char out[kPathCapacity * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}
