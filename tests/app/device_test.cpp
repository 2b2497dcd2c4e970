// What a program sees of the device it runs on: drive C: alone, the user's folders and the
// shell's Desktop and Trash the device's own, the font Wine draws caption buttons with, and
// the stand-in libraries' exports under the names programs look up.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

std::wstring driveList()
{
    wchar_t strings[256] = L"";
    DWORD length = GetLogicalDriveStringsW(256, strings);
    std::wstring list;
    for (DWORD at = 0; at < length && at < 256; at += static_cast<DWORD>(wcslen(strings + at)) + 1)
        list += std::wstring(strings + at) + L" ";
    return list;
}

TEST(DeviceTest, ItsOnlyDriveIsC)
{
    EXPECT_EQ(L"C:\\ ", driveList());
    EXPECT_EQ(1u << 2, GetLogicalDrives()) << "drive bits";
    EXPECT_EQ(static_cast<UINT>(DRIVE_FIXED), GetDriveTypeW(L"C:\\"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"Z:\\")) << "the host's root";
}

// Where a folder really is: the path its handle resolves to, following any link on the way.
std::wstring finalPath(const std::wstring& folder)
{
    HANDLE handle = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return L"(cannot be opened)";
    wchar_t path[MAX_PATH * 2] = L"";
    DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH * 2, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    return length && length < MAX_PATH * 2 ? std::wstring(path) : L"(no final path)";
}

bool samePath(const std::wstring& one, const std::wstring& other)
{
    return CompareStringOrdinal(one.c_str(), -1, other.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A new Wine prefix links these to the host's home; a program that asks for one (and has it
// made when missing, as most do) must get a folder of the device.
TEST(DeviceTest, TheUsersFoldersAreFoldersOfTheDevice)
{
    struct Folder {
        const wchar_t* name;
        int csidl;  // -1: a known folder only
    };
    const Folder folders[] = {{L"Desktop", CSIDL_DESKTOP},       {L"Documents", CSIDL_PERSONAL},
                              {L"Music", CSIDL_MYMUSIC},         {L"Pictures", CSIDL_MYPICTURES},
                              {L"Videos", CSIDL_MYVIDEO},        {L"Templates", CSIDL_TEMPLATES},
                              {L"Downloads", -1}};
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.name);
        std::wstring path;
        if (folder.csidl >= 0) {
            wchar_t buffer[MAX_PATH] = L"";
            ASSERT_EQ(S_OK, SHGetFolderPathW(nullptr, folder.csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer));
            path = buffer;
        } else {
            wchar_t* known = nullptr;
            ASSERT_EQ(S_OK, SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_CREATE, nullptr, &known));
            path = known;
            CoTaskMemFree(known);
        }
        EXPECT_TRUE(samePath(L"C:\\", path.substr(0, 3))) << path;
        DWORD attributes = GetFileAttributesW(path.c_str());
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << path;
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY),
                  attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            << path << ": a folder, not a link (attributes 0x" << std::hex << attributes << ")";
        EXPECT_TRUE(samePath(L"\\\\?\\" + path, finalPath(path))) << path << " leads to " << finalPath(path);
    }
}

// The items of one of the shell's folders, each as its name and its file-system path (empty
// for a virtual item such as My Computer). Empty also when the folder cannot be listed.
struct ShellItem {
    std::wstring name;
    std::wstring path;
};

std::vector<ShellItem> shellItems(int csidl, HRESULT* listed)
{
    std::vector<ShellItem> items;
    *listed = E_FAIL;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return items;
    PIDLIST_ABSOLUTE location = nullptr;
    IShellFolder* folder = nullptr;
    if (csidl == CSIDL_DESKTOP) {
        folder = desktop;
        folder->AddRef();
    } else if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &location))) {
        desktop->BindToObject(location, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    }
    IEnumIDList* list = nullptr;
    if (folder)
        *listed = folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &list);
    if (*listed == S_OK && list) {
        PITEMID_CHILD child = nullptr;
        while (list->Next(1, &child, nullptr) == S_OK) {
            ShellItem item;
            STRRET name = {};
            wchar_t text[MAX_PATH] = L"";
            if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name)) &&
                SUCCEEDED(StrRetToBufW(&name, child, text, MAX_PATH)))
                item.name = text;
            PIDLIST_ABSOLUTE full = ILCombine(location, child);
            wchar_t path[MAX_PATH] = L"";
            if (full && SHGetPathFromIDListW(full, path))
                item.path = path;
            ILFree(full);
            CoTaskMemFree(child);
            items.push_back(item);
        }
    }
    if (list)
        list->Release();
    if (folder)
        folder->Release();
    ILFree(location);
    desktop->Release();
    return items;
}

// Wine's shell puts "/", the host's root, on the Desktop beside My Computer.
TEST(DeviceTest, TheShellsDesktopLeadsOnlyIntoTheDevice)
{
    CoInitialize(nullptr);
    HRESULT listed = E_FAIL;
    std::vector<ShellItem> items = shellItems(CSIDL_DESKTOP, &listed);
    EXPECT_EQ(S_OK, listed);
    EXPECT_FALSE(items.empty());
    for (const ShellItem& item : items)
        EXPECT_TRUE(item.path.empty() || samePath(L"C:\\", item.path.substr(0, 3)))
            << "\"" << item.name << "\" leads to " << item.path;
    CoUninitialize();
}

// Wine keeps the shell's Trash in the host's XDG data folder. The test's environment names one
// that holds a file the host deleted (tests/app/host_data): the device's Trash shows nothing.
TEST(DeviceTest, TheTrashHoldsNothingOfTheHosts)
{
    CoInitialize(nullptr);
    HRESULT listed = E_FAIL;
    std::vector<ShellItem> items = shellItems(CSIDL_BITBUCKET, &listed);
    EXPECT_EQ(S_OK, listed) << "the device has a Trash of its own";
    for (const ShellItem& item : items)
        ADD_FAILURE() << "in the Trash: " << item.name;
    CoUninitialize();
}

int CALLBACK countFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return 1;
}

// Without Marlett, Wine's captions and system menus show letters where their buttons' glyphs belong.
TEST(DeviceTest, TheCaptionFontIsThere)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy(wanted.lfFaceName, L"Marlett");
    int families = 0;
    EnumFontFamiliesExW(screen, &wanted, countFamily, reinterpret_cast<LPARAM>(&families), 0);
    EXPECT_LT(0, families) << "Marlett enumerated";

    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Marlett");
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(std::wstring(L"Marlett"), face) << "the font a Marlett request gets";
}

// The page and the shell look these up by name, as the handheld's own libraries export them;
// a 32-bit build must not add stdcall's "@bytes" to them.
TEST(DeviceTest, TheStandInLibrariesExportThePlainNames)
{
    const struct {
        const wchar_t* library;
        const char* name;
    } exports[] = {{L"coredll.dll", "UnregisterFunc1"},        {L"quillDriver.dll", "startMacroRecording"},
                   {L"quillDriver.dll", "endMacroRecording"},   {L"touchpdd.dll", "startMacroRecording"},
                   {L"touchpdd.dll", "endMacroRecording"},      {L"quillShellHook.dll", "shellNoticeProc"}};
    for (const auto& wanted : exports) {
        // Loaded without running it: the export table is all that is asked.
        HMODULE library = LoadLibraryExW(wanted.library, nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(nullptr, library) << wanted.name;
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(library, wanted.name))) << wanted.name;
        FreeLibrary(library);
    }
}

}  // namespace
