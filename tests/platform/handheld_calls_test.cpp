// The handheld's forms of desktop calls give the desktop calls' answers: window ancestors, the
// top window, a key tree's deletion, a file's size and its replacement.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/core_calls.h"
#include "platform/file_calls.h"
#include "platform/window_tree.h"
#include "tests/support/device.h"

namespace {

HWND makeWindow(DWORD style, HWND parentOrOwner, const wchar_t* title)
{
    return CreateWindowExW(0, L"STATIC", title, style, 0, 0, 50, 50, parentOrOwner, nullptr, nullptr, nullptr);
}

TEST(HandheldCallsTest, WindowAncestorsAreGetAncestorsOnes)
{
    HWND top = makeWindow(WS_OVERLAPPEDWINDOW, nullptr, L"top");
    HWND popup = makeWindow(WS_POPUP, top, L"owned popup");
    HWND popupOfPopup = makeWindow(WS_POPUP, popup, L"popup of the popup");
    HWND child = makeWindow(WS_CHILD, popupOfPopup, L"child");
    HWND grandchild = makeWindow(WS_CHILD, child, L"grandchild");
    HWND ownedOverlapped = makeWindow(WS_OVERLAPPED, top, L"owned overlapped");
    HWND message = CreateWindowExW(0, L"STATIC", L"message", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const HWND windows[] = {top, popup, popupOfPopup, child, grandchild, ownedOverlapped, message, GetDesktopWindow()};
    for (HWND window : windows) {
        ASSERT_NE(nullptr, window);
        wchar_t title[32] = L"";
        GetWindowTextW(window, title, 32);
        std::string name(title, title + wcslen(title));
        EXPECT_EQ(GetAncestor(window, GA_ROOT), rootWindow(window)) << name;
        EXPECT_EQ(GetAncestor(window, GA_ROOTOWNER), rootOwnerWindow(window)) << name;
    }
    EXPECT_EQ(GetTopWindow(nullptr), topWindow());
    for (HWND window : {grandchild, child, popupOfPopup, popup, ownedOverlapped, top, message})
        DestroyWindow(window);
    EXPECT_EQ(nullptr, rootWindow(top)) << "a window gone";
    EXPECT_EQ(nullptr, rootOwnerWindow(top)) << "a window gone";
}

bool keyExists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void makeKey(const wchar_t* path)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD value = 7;
    RegSetValueExW(key, L"value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

TEST(HandheldCallsTest, AKeyTreeGoesWithEverythingBelowItAndNothingBeside)
{
    const wchar_t* const tree[] = {L"Software\\quillTest\\Tree",       L"Software\\quillTest\\Tree\\A",
                                   L"Software\\quillTest\\Tree\\A\\B", L"Software\\quillTest\\Tree\\A\\B\\C",
                                   L"Software\\quillTest\\Tree\\D",    L"Software\\quillTest\\Treeside"};
    for (const wchar_t* path : tree)
        makeKey(path);
    HKEY parent = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\quillTest", 0, KEY_ALL_ACCESS, &parent));
    EXPECT_TRUE(deleteKeyTree(parent, L"Tree"));
    EXPECT_FALSE(deleteKeyTree(parent, L"Tree")) << "deleted twice";
    RegCloseKey(parent);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(keyExists(tree[i])) << i;
    EXPECT_TRUE(keyExists(L"Software\\quillTest\\Treeside"));
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\quillTest");
}

TEST(HandheldCallsTest, FileSizesAndReplacements)
{
    const std::wstring target = L"C:\\My Documents\\target.bin", from = L"C:\\My Documents\\from.bin";
    for (std::size_t size : {0u, 1u, 70000u}) {
        device::writeFile(target, std::string(size, 'x'));
        HANDLE file = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER ours = {}, desktop = {};
        EXPECT_TRUE(getFileSize(file, &ours));
        GetFileSizeEx(file, &desktop);
        CloseHandle(file);
        EXPECT_EQ(desktop.QuadPart, ours.QuadPart);
        EXPECT_EQ(static_cast<LONGLONG>(size), ours.QuadPart);
    }
    LARGE_INTEGER none = {};
    EXPECT_FALSE(getFileSize(INVALID_HANDLE_VALUE, &none));

    device::writeFile(from, "new");
    EXPECT_TRUE(replaceFile(from.c_str(), target.c_str())) << "over a file";
    EXPECT_EQ("new", device::readFile(target));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(from.c_str()));
    EXPECT_FALSE(replaceFile(from.c_str(), target.c_str())) << "from a file that is not there";
    EXPECT_EQ("new", device::readFile(target));
    DeleteFileW(target.c_str());
    device::writeFile(from, "first");
    EXPECT_TRUE(replaceFile(from.c_str(), target.c_str())) << "onto a free name";
    EXPECT_EQ("first", device::readFile(target));
    DeleteFileW(target.c_str());
}

}  // namespace
