// Arming, starting and ending a recording, and the calls into the recording driver, which is
// loaded and freed around every call (it keeps its own state in between).
#include "recording/recording.h"

#include <cwchar>

#include "base/companion.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/core_calls.h"
#include "platform/message_box.h"
#include "platform/text_format.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_store.h"
#include "profiles/text_convert.h"

RecordingState recordingState = Idle;

namespace {

// The picker whose Record button armed the recording; told when the new macro is saved.
HWND armingPicker = nullptr;
// The application recorded for, as the page showed it when armed; none for the default profile.
bool recordingForApplication = false;
wchar_t recordedApplication[kPathCapacity];

using StartMacroRecording = void (*)(const wchar_t* targetPath);
using EndMacroRecording = void (*)(const char* macroName);

// "bRedaru" non-zero asks for the alternative driver; a missing key or value counts as 0.
bool alternativeDriverWanted()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExW(key, L"bRedaru", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        value = 0;
    RegCloseKey(key);
    return value != 0;
}

HMODULE loadDriver()
{
    HMODULE driver = nullptr;
    if (alternativeDriverWanted())
        driver = LoadLibraryW(L"touchpdd.dll");
    if (!driver)
        driver = LoadLibraryW(L"quillDriver.dll");
    return driver;
}

// The driver's export, as a plain function taking one pointer; null when it lacks it.
template <typename Function>
Function driverExport(HMODULE driver, const wchar_t* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(getProcAddressW(driver, name)));
}

// The driver's own name for a macro given none.
const wchar_t kUnnamedMacro[] = L"newMacro";
// Numbers tried after a taken name; a folder holding that many macros of one name is no folder
// a handheld has.
constexpr int kMostNumbers = 10000;

bool macroExists(const wchar_t* name)
{
    wchar_t path[kPathCapacity];
    return joinPath(path, kPathCapacity, {DocumentsFolder, L"\\quillWend\\", name, L".mac"}) &&
           GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The driver writes the new macro over any file of its name: a macro already there keeps its
// name, and the new one takes the first number free after it ("Notepad1", "Notepad2"...).
void takeFreeMacroName(wchar_t* name)
{
    if (!macroExists(name))
        return;
    wchar_t taken[kPathCapacity];
    wcscpy(taken, name);
    for (int number = 1; number < kMostNumbers; ++number) {
        formatWide(name, kPathCapacity, L"%ls%d", taken, number);
        if (!macroExists(name))
            return;
    }
}

// The new macro's name: the recorded application's, made a file name, or the driver's own for
// the default profile (passed as the empty name), with a number where a macro has it already.
void freeMacroName(bool forApplication, char* name, int capacity)
{
    wchar_t macro[kPathCapacity];
    wcscpy(macro, forApplication ? recordedApplication : kUnnamedMacro);
    sanitizeName(macro);
    takeFreeMacroName(macro);
    name[0] = '\0';
    if (forApplication || std::wcscmp(macro, kUnnamedMacro) != 0)
        name[toAnsiFitting(macro, name, capacity - 1)] = '\0';
}

}  // namespace

void startRecording()
{
    HMODULE driver = loadDriver();
    if (!driver)
        return;
    wchar_t target[kPathCapacity];
    auto start = driverExport<StartMacroRecording>(driver, L"startMacroRecording");
    if (start && joinPath(target, kPathCapacity, {DocumentsFolder, L"\\quillWend\\newMacro.mac"}))
        start(target);
    FreeLibrary(driver);
}

void endRecording(const char* macroName)
{
    HMODULE driver = loadDriver();
    if (!driver)
        return;
    if (auto end = driverExport<EndMacroRecording>(driver, L"endMacroRecording"))
        end(macroName);
    FreeLibrary(driver);
}

void armRecording(HWND picker, const wchar_t* application)
{
    armingPicker = picker;
    recordingForApplication = application != nullptr;
    recordedApplication[0] = L'\0';
    if (application) {
        wcsncpy(recordedApplication, application, kPathCapacity - 1);
        recordedApplication[kPathCapacity - 1] = L'\0';
    }
    recordingState = Armed;
    notifyCompanion(MSG_RECORD_ARMED);
    const wchar_t* instruction = getText(33, nullptr,
                                         L"Navigate to where you want macro recording to start, then press hardware "
                                         L"button 4.  Press button 4 again to end recording.");
    deviceMessageBox(picker, instruction, L"quillWend", MB_OK);
    if (recordingForApplication)
        launchShortcut(recordedApplication);
}

bool onRecordSignal()
{
    if (recordingState == Idle)
        return false;
    if (recordingState == Armed) {
        startRecording();
        recordingState = Recording;
    } else {
        writeLog("stop recording");
        char name[kPathCapacity];
        freeMacroName(recordingForApplication, name, kPathCapacity);
        endRecording(name);
        notifyCompanion(MSG_RECORD_ENDED);
        recordingState = Idle;
        if (armingPicker && IsWindow(armingPicker))
            SendMessageW(armingPicker, kRecordingEnded, 0, 0);
    }
    playRecordingSignal();
    return true;
}

void forceStopRecording()
{
    notifyCompanion(MSG_RECORD_ENDED);
    char name[kPathCapacity];
    freeMacroName(false, name, kPathCapacity);
    endRecording(name);
}

void abandonRecording()
{
    if (recordingState == Recording)
        forceStopRecording();
    else if (recordingState == Armed)
        notifyCompanion(MSG_RECORD_ENDED);  // button 4 is the user's again
    recordingState = Idle;
    armingPicker = nullptr;
}
