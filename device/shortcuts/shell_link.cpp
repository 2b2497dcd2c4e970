// Shortcuts through IShellLinkW and IPersistFile, every interface released again.
#include "device/shortcuts/shell_link.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

bool makeShellLink(const wchar_t* path, const wchar_t* program, const wchar_t* arguments,
                   const wchar_t* workingFolder)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(program);
    // Arguments and folder are set only when given; a null one leaves the new link's own default.
    if (arguments)
        link->SetArguments(arguments);
    if (workingFolder)
        link->SetWorkingDirectory(workingFolder);
    IPersistFile* file = nullptr;
    bool saved = false;
    // Saving goes through a second interface of the same link object; saved stays false if that
    // interface or the save fails.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        saved = SUCCEEDED(file->Save(path, TRUE));
        file->Release();
    }
    // Gives back the reference from CoCreateInstance, whether or not the save worked.
    link->Release();
    return saved;
}
