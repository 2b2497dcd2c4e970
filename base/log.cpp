// Each line opens the file, appends and closes it again, so every line is on storage
// before the call returns and nothing stays open between lines.
#include "base/log.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "base/bounded_file.h"
#include "base/paths.h"
#include "base/settings.h"
#include "platform/text_format.h"

bool logSwitch = false;

int writeLog(const char* message)
{
    if (!logSwitch && message[0] != '*')
        return 0;
    return appendLogLine(L"quillWEND", message);
}

int appendLogLine(const wchar_t* name, const char* message)
{
    wchar_t path[kPathCapacity], olderPath[kPathCapacity];
    if (!joinPath(path, kPathCapacity, {InstallFolder, L"\\", name, L".log"}) ||
        !joinPath(olderPath, kPathCapacity, {InstallFolder, L"\\", name, L".old.log"}))
        return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char prefix[32];
    formatText(prefix, sizeof prefix, "%02d.%02d,%02d:%02d:%02d - ", now.wDay, now.wMonth, now.wHour, now.wMinute,
                  now.wSecond);
    return appendWithinBound(path, olderPath, prefix + std::string(message), kFileBound, BoundedFileKind::Log) ? 1 : 0;
}
