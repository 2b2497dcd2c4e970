// The journal's lines are appended whole, within the journal's bound; the snapshot reads
// what quillWend wrote and names only what changed, so a reload line stays short however
// many profiles there are.
#include "mapper/journal.h"

#include <windows.h>

#include <cstdio>
#include <map>

#include "base/bounded_file.h"
#include "base/companion_messages.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/settings.h"
#include "platform/text_format.h"

// Writes the companion's journal and diagnostic lines and builds the text that describes the
// current settings and profile files. announcementSnapshot joins a fresh registry read with a
// comparison of the profile folder against seenProfileFiles, and that comparison replaces the
// remembered state. Two snapshots in a row therefore differ: the second names only what changed
// since the first. rememberProfileFiles sets the same baseline without reporting anything.
bool diagnosticsOn = false;

namespace {

const wchar_t kJournalFolder[] = L"\\journal";
const wchar_t kJournalFile[] = L"\\journal\\quillWarp.txt";
const wchar_t kOlderJournalFile[] = L"\\journal\\quillWarp.old.txt";

struct ProfileFileState {
    DWORD size;
    FILETIME written;
};
// The profile files as the last snapshot saw them, by file name.
std::map<std::wstring, ProfileFileState> seenProfileFiles;

std::string settingsSnapshot()
{
    static const wchar_t* const names[] = {L"lang", L"delay", L"disabled", L"remapped", L"button1",
                                           L"button2", L"button3", L"button4", L"button5"};
    std::string out;
    HKEY key = nullptr;
    bool open = RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) ==
                ERROR_SUCCESS;
    for (const wchar_t* name : names) {
        char field[48];
        DWORD value = 0, size = sizeof value;
        if (open && RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS)
            formatText(field, sizeof field, " %ls=%lu", name, static_cast<unsigned long>(value));
        else
            formatText(field, sizeof field, " %ls=-", name);
        out += field;
    }
    if (open)
        RegCloseKey(key);
    return out;
}

bool sameState(const ProfileFileState& a, const ProfileFileState& b)
{
    // The write time catches an edit that leaves the size unchanged.
    return a.size == b.size && CompareFileTime(&a.written, &b.written) == 0;
}

// Whether the companion's own read of the file would open it now.
bool canOpen(const wchar_t* fileName)
{
    wchar_t path[kPathCapacity];
    if (!profileFolderPath(path, fileName))
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// The profile files now; with report, the changed and unreadable fields against the last look.
std::map<std::wstring, ProfileFileState> lookAtProfileFiles(std::string* changed, std::string* unreadable)
{
    std::map<std::wstring, ProfileFileState> now;
    wchar_t pattern[kPathCapacity];
    if (!profileFolderPath(pattern, L"*", L".cfg"))
        return now;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return now;
    do {
        ProfileFileState state = {found.nFileSizeLow, found.ftLastWriteTime};
        now[found.cFileName] = state;
        if (!changed)
            continue;
        auto before = seenProfileFiles.find(found.cFileName);
        if (before == seenProfileFiles.end() || !sameState(before->second, state)) {
            *changed += narrowText(found.cFileName) + ":" + std::to_string(state.size) + ";";
        }
        if (!canOpen(found.cFileName))
            *unreadable += narrowText(found.cFileName) + ";";
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return now;
}

std::string profilesSnapshot()
{
    std::string changed, unreadable;
    std::map<std::wstring, ProfileFileState> now = lookAtProfileFiles(&changed, &unreadable);
    // Needs the old map, so it runs before the swap.
    for (const auto& before : seenProfileFiles)
        if (!now.count(before.first))
            changed += narrowText(before.first.c_str()) + ":gone;";
    // From here on seenProfileFiles holds the present state, which is why its size is the current
    // profile count below.
    seenProfileFiles.swap(now);
    return " profiles=" + std::to_string(seenProfileFiles.size()) + " changed=" + changed + " unreadable=" + unreadable;
}

}  // namespace

void journalLine(const std::string& line)
{
    // Called for every line, as the folder may not exist yet; when it does, the call fails and
    // changes nothing.
    CreateDirectoryW(kJournalFolder, nullptr);
    appendWithinBound(kJournalFile, kOlderJournalFile, line, kFileBound, BoundedFileKind::Journal);
}

void rememberProfileFiles()
{
    seenProfileFiles = lookAtProfileFiles(nullptr, nullptr);
}

std::string announcementSnapshot()
{
    return settingsSnapshot() + profilesSnapshot();
}

void diagnostic(const std::string& line)
{
    // The switch is tested only here, so callers build their text even while diagnostics are off.
    if (diagnosticsOn)
        appendLogLine(L"quillWarp", line.c_str());
}

std::string narrowText(const wchar_t* text)
{
    char out[kPathCapacity * 2] = "";
    // The buffer starts zeroed and its last byte is withheld from the call, so the result stays
    // terminated even when the text doesn't fit. Characters the ANSI code page lacks come out as
    // its substitute character.
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}
