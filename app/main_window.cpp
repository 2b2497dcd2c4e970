// Start-up state, the main window and the one-time shutdown.
#include "app/main_window.h"

#include "base/companion.h"
#include "base/settings.h"
#include "platform/core_calls.h"
#include "profiles/app_profiles.h"
#include "profiles/profile_store.h"
#include "recording/recording.h"
#include "res/resource.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"
#include "ui/sheet_focus.h"

namespace {

// Posted to itself when the main window got the focus: the page shown takes it.
constexpr UINT kFocusShownPage = WM_APP + 1;

bool registerMainClass(HINSTANCE instance)
{
    UnregisterClassW(kMainWindowClass, instance);
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassW(&windowClass) != 0;
}

// Creates the container dialog from template 101 over the whole client area. False when
// the template is missing or the dialog cannot be made: the window then refuses creation.
bool createContainer(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HRSRC found = FindResourceW(appState.instance, MAKEINTRESOURCEW(IDD_CONTAINER), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL loaded = found ? LoadResource(appState.instance, found) : nullptr;
    const void* dialogTemplate = loaded ? LockResource(loaded) : nullptr;
    if (!dialogTemplate)
        return false;
    appState.containerDialog = CreateDialogIndirectParamW(
        appState.instance, static_cast<LPCDLGTEMPLATEW>(dialogTemplate), window, containerDlgProc, 0);
    if (!appState.containerDialog)
        return false;
    MoveWindow(appState.containerDialog, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
    ShowWindow(appState.containerDialog, SW_SHOW);
    UpdateWindow(appState.containerDialog);
    return true;
}

void shutDown()
{
    if (!appState.containerDialog)
        return;
    // However the program ends (OK, Cancel, closed by the shell), learning mode lets go of the
    // keys before the companion is told to take its own again: a key the page still held
    // then would stay free until the next reload.
    endLearningMode();
    DestroyWindow(appState.containerDialog);
    appState.containerDialog = nullptr;
    // Closed from outside (the shell short of memory) while a recording runs or is armed:
    // the driver and the companion must not go on recording for a program that is gone.
    abandonRecording();
    saveSettings();
    notifyCompanion(MSG_CONFIG_CLOSED);
    PostQuitMessage(0);
}

const wchar_t* const kMediaPlayerKeys[] = {
    L"Software\\Microsoft\\Windows Media Player",
    L"Software\\Microsoft\\Windows Media Player 8",
    L"Software\\Microsoft\\Windows Media Player 8.5",
    L"Software\\Microsoft\\Windows Media Player 9",
};

}  // namespace

void resetMediaPlayerKeys()
{
    for (const wchar_t* name : kMediaPlayerKeys) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            continue;
        // The subkey may hold subkeys of its own; the tree goes as a whole.
        deleteKeyTree(key, L"Button Map");
        HKEY buttonMap = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExW(key, L"Button Map", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &buttonMap, &disposition) == ERROR_SUCCESS)
            RegCloseKey(buttonMap);
        RegCloseKey(key);
    }
}

HWND initInstance(HINSTANCE instance)
{
    appState.instance = instance;
    registerMainClass(instance);
    resolveFolders();
    loadSettings();
    getAllConfig();
    clearProfileBuffers();
    loadProfile(kDefaultBuffer, nullptr);
    resetMediaPlayerKeys();
    return CreateWindowExW(0, kMainWindowClass, kWindowTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!createContainer(window))
            return -1;
        break;
    case WM_CLOSE:
    case WM_DESTROY:
        shutDown();
        break;
    case WM_SETFOCUS:
        // The main window is shown at start after the sheet, and may be brought to the front
        // by itself; the keys belong to the page shown. Handed on once this activation is
        // over, so that the sheet is the last window to come to the front.
        PostMessageW(window, kFocusShownPage, 0, 0);
        return 0;
    case kFocusShownPage:
        if (GetFocus() == window)
            focusShownPage();
        return 0;
    case WM_HOTKEY:
        // The recording's start/stop signal, from the companion's hardware button 4.
        if (onRecordSignal())
            return 1;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
