// Helper of tests/e2e/interrupted_save.sh: one profile save as the Buttons page makes it.
// Usage: save_probe.exe prepare | save   ("prepare" writes Notes' old profile; "save" loads
// it, stores "A7" in slot 5 and saves it, as the storage allows). Exit code 0 when it ran.
#include <windows.h>

#include <cwchar>

#include "base/settings.h"
#include "platform/device_root.h"
#include "profiles/profile_store.h"
#include "profiles/text_convert.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    resolveFolders();
    clearProfileBuffers();
    wchar_t* name = copyWide(L"Notes");
    loadProfile(kAppBuffer, name);
    if (!std::wcscmp(commandLine, L"prepare")) {
        // The old profile: press of button 1 set, with its record, as a save leaves it.
        setSlot(0, kAppBuffer, "A1");
        appendRecord("\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes");
    } else if (!std::wcscmp(commandLine, L"save")) {
        setSlot(5, kAppBuffer, "A7");
    } else {
        return 2;
    }
    saveProfile(L"Notes", kAppBuffer, false, false);
    return 0;
}
