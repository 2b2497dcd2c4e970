// Times the start-up up to a Buttons page with a full App list, with N Start-menu programs
// and N application profiles, against the floor: the same sheet with no profile logic, its
// lists filled by a plain loop with the same names. Not a test; it prints its figures. Run:
//   device/run_in_device.sh build build/devices/bench "$PWD/build/tests/buttons_benchmark.exe"
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/settings.h"
#include "platform/device_root.h"
#include "profiles/app_profiles.h"
#include "res/resource.h"
#include "tests/support/bench_clock.h"
#include "ui/buttons_page.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"

namespace {

// The fastest of these rounds is the one reported, since other load on the machine can only slow a
// run down.
const int kRounds = 5;

// Zero padding keeps the names equally long and in number order when sorted: 7 gives "Bench App
// 0007".
std::wstring benchName(int index)
{
    wchar_t name[32];
    swprintf(name, 32, L"Bench App %04d", index);
    return name;
}

std::wstring startMenuBench()
{
    wchar_t path[MAX_PATH] = L"";
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_STARTMENU, FALSE);
    return std::wstring(path) + L"\\Programs\\Bench";
}

// Needs resolveFolders() to have run, as it builds on DocumentsFolder. Index 7 gives a path ending
// in "\quillWend\Bench_App_0007.cfg".
std::wstring profilePath(int index)
{
    std::wstring name = benchName(index);
    for (wchar_t& c : name)
        if (c == L' ')
            c = L'_';
    return std::wstring(DocumentsFolder) + L"\\quillWend\\" + name + L".cfg";
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
}

void layOut(int count)
{
    CreateDirectoryW(startMenuBench().c_str(), nullptr);
    // The zero bytes are added as std::string and char because a literal would end at its first
    // zero: 1 + 31 + 1 makes 33 bytes before the text. The literals are split after \xA7 because a
    // hex escape takes in every hex digit that follows, such as the B and e of "BenchCls".
    std::string profile = "0" + std::string(31, '\0') + '\0' + "\xA7\xA7" "BenchCls\xA7" "C:\\bench.exe\xA7" "Bench";
    for (int i = 0; i < count; ++i) {
        writeFile(startMenuBench() + L"\\" + benchName(i) + L".lnk", "");
        writeFile(profilePath(i), profile);
    }
}

// Takes the same count as layOut. Files that are absent are passed over, so it can also run before
// anything was laid out; the folder goes last because only an empty one can be removed.
void clearAway(int count)
{
    for (int i = 0; i < count; ++i) {
        DeleteFileW((startMenuBench() + L"\\" + benchName(i) + L".lnk").c_str());
        DeleteFileW(profilePath(i).c_str());
    }
    RemoveDirectoryW(startMenuBench().c_str());
}

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The state objects are reset first, so every run starts as a new program would and a window
// handle from the run before cannot be returned. The result is null when no Buttons page was made.
HWND startSheet()
{
    appState = AppState{};
    buttonsPageState = ButtonsPageState{};
    settingsPageState = SettingsPageState{};
    sheetState = SheetState{};
    appState.mainWindow = initInstance(GetModuleHandleW(nullptr));
    return buttonsPageState.window;
}

void endSheet()
{
    if (appState.mainWindow)
        DestroyWindow(appState.mainWindow);
    // Messages left over from the closing are handled before the profiles are freed, and none is
    // carried into the next timed run.
    pump();
    freeAppProfiles();
}

// The floor: no profile files, no Start-menu programs of ours; the names are added as they are.
double floorRun(int count)
{
    double start = nowMs();
    HWND page = startSheet();
    if (!page)
        return -1;
    HWND app = GetDlgItem(page, IDC_COMBO_APP);
    for (int i = 0; i < count; ++i) {
        std::wstring name = benchName(i);
        std::wstring marked = L"*" + name;
        SendMessageW(app, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(marked.c_str()));
        // With the App entry above, each name costs four messages, so a count of 10 sends 40.
        for (int id : {IDC_COMBO_PRESS, IDC_COMBO_DOUBLE, IDC_COMBO_HOLD})
            SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    pump();
    double took = nowMs() - start;
    endSheet();
    return took;
}

double programRun(int* listed)
{
    double start = nowMs();
    HWND page = startSheet();
    if (!page)
        return -1;
    // Inside the timed span, as in floorRun, so the work queued by the start-up counts on both
    // sides. The entry count is read after the clock has stopped.
    pump();
    double took = nowMs() - start;
    *listed = static_cast<int>(SendDlgItemMessageW(page, IDC_COMBO_APP, CB_GETCOUNT, 0, 0));
    endSheet();
    return took;
}

// The start-up's scan of the profile folder alone, which the program's run includes.
double scanRun()
{
    // The run before it has freed its profiles, so the scan builds them anew; freeing them again
    // is left out of the time.
    double start = nowMs();
    getAllConfig();
    double took = nowMs() - start;
    freeAppProfiles();
    return took;
}

}  // namespace

int main()
{
    // The order matters: the folders are resolved before DocumentsFolder is used, and the profile
    // folder must exist before layOut writes into it, since layOut creates only the Start-menu
    // one.
    anchorToDeviceRoot();
    resolveFolders();
    CreateDirectoryW((std::wstring(DocumentsFolder) + L"\\quillWend").c_str(), nullptr);
    std::printf("%6s %10s %12s %7s %9s %13s %10s\n", "N", "floor ms", "program ms", "ratio", "scan ms",
                "ratio w/o scan", "App list");
    for (int count : {10, 100, 1000}) {
        // Larger than any real time, so the first round always replaces it.
        double floorBest = 1e300, programBest = 1e300, scanBest = 1e300;
        int listed = 0;
        for (int round = 0; round < kRounds; ++round) {
            // The floor must run with no bench files present, and the program and the scan with
            // all of them, so every round clears, times the floor, lays out and then times the
            // other two.
            clearAway(count);
            double floorTook = floorRun(count);
            layOut(count);
            double programTook = programRun(&listed);
            double scanTook = scanRun();
            floorBest = floorTook < floorBest ? floorTook : floorBest;
            programBest = programTook < programBest ? programTook : programBest;
            scanBest = scanTook < scanBest ? scanTook : scanBest;
        }
        clearAway(count);
        // With a floor of 20 ms, a program run of 50 and a scan of 10, the ratio is 2.50 and the
        // one without the scan (50 - 10) / 20 = 2.00. The three bests may come from different
        // rounds; the App list count is the last round's.
        std::printf("%6d %10.1f %12.1f %7.2f %9.1f %13.2f %10d\n", count, floorBest, programBest,
                    programBest / floorBest, scanBest, (programBest - scanBest) / floorBest, listed);
    }
    return 0;
}
