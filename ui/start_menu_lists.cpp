// The App list and the gesture lists are filled from the Start-menu folder tree: every
// program the user can start is a profile to edit and an action to assign.
#include <cwchar>

#include "base/paths.h"
#include "platform/text_format.h"
#include "profiles/app_profiles.h"
#include "ui/buttons_page.h"

namespace {

const wchar_t kDefaultEntry[] = L"*<Default>";
const wchar_t kTodayScreen[] = L"Today Screen";

void addEntry(HWND list, const wchar_t* text)
{
    if (list)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// An application's entry: marked with "*" when it has a profile file.
void addAppEntry(HWND appList, const wchar_t* name)
{
    wchar_t entry[kPathCapacity + 1];
    bool marked = ensureAppProfile(name, 0, nullptr) != 0;
    formatWide(entry, kPathCapacity + 1, L"%ls%ls", marked ? L"*" : L"", name);
    addEntry(appList, entry);
}

void resetList(HWND list)
{
    if (!list)
        return;
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    addEntry(list, L"");
}

bool isDotEntry(const wchar_t* name)
{
    return !std::wcscmp(name, L".") || !std::wcscmp(name, L"..");
}

// Every program of a folder and of its sub-folders, into each list given.
void addFolderEntries(const wchar_t* folder, HWND appList, HWND pressList, HWND doubleList, HWND holdList)
{
    wchar_t pattern[kPathCapacity];
    if (!joinPath(pattern, kPathCapacity, {folder, L"\\*"}))
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            wchar_t subFolder[kPathCapacity];
            // A sub-folder whose path does not fit holds nothing that could be started.
            if (!isDotEntry(found.cFileName) && joinPath(subFolder, kPathCapacity, {folder, L"\\", found.cFileName}))
                addFolderEntries(subFolder, appList, pressList, doubleList, holdList);
            continue;
        }
        if (wchar_t* extension = std::wcsrchr(found.cFileName, L'.'))
            *extension = L'\0';
        if (!found.cFileName[0])
            continue;  // ".name": nothing that could name a program
        addEntry(pressList, found.cFileName);
        addEntry(doubleList, found.cFileName);
        addEntry(holdList, found.cFileName);
        if (appList && !std::wcsstr(found.cFileName, L"quillWend"))
            addAppEntry(appList, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

void fillStartMenuLists(const wchar_t* folder, HWND appList, HWND pressList, HWND doubleList, HWND holdList,
                        bool topLevel)
{
    if (topLevel) {
        if (appList) {
            SendMessageW(appList, CB_RESETCONTENT, 0, 0);
            addAppEntry(appList, kTodayScreen);
        }
        resetList(pressList);
        resetList(doubleList);
        resetList(holdList);
    }

    addFolderEntries(folder, appList, pressList, doubleList, holdList);
    // The default profile heads the list whatever the programs are named ("!Launcher" sorts
    // before "*"): inserted last, at position 0, where a sorted list does not sort it.
    if (topLevel && appList)
        SendMessageW(appList, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(kDefaultEntry));
}
