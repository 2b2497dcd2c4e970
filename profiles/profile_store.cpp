// The slot store works in place on two static buffers and allocates nothing; every slot
// access is one scan from offset 1.
#include "profiles/profile_store.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "app/log.h"
#include "app/paths.h"
#include "app/settings.h"
#include "profiles/app_profiles.h"
#include "profiles/text_convert.h"

ProfileStore profileStore;

namespace {

// Where a slot's text begins, and how many slot strings lie before that point.
struct SlotPosition {
    int start;
    int passed;
    bool present;  // false when the text would begin at or beyond the used length
};

SlotPosition findSlot(const ProfileBuffer& buffer, int slot)
{
    int used = buffer.used;
    int position = 1;
    int passed = 0;
    if (used > 1) {
        while (passed != slot) {
            if (buffer.bytes[position++] == '\0')
                ++passed;
            if (position >= used)
                break;
        }
    }
    return {position, passed, position < used};
}

// Length of the text at start, ended by its NUL or by the used length, whichever is first.
int textLength(const ProfileBuffer& buffer, int start)
{
    const void* end = std::memchr(buffer.bytes + start, '\0', static_cast<std::size_t>(buffer.used - start));
    return end ? static_cast<int>(static_cast<const char*>(end) - (buffer.bytes + start)) : buffer.used - start;
}

void makeEmpty(ProfileBuffer& buffer)
{
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    buffer.used = kEmptyProfileLength;
}

bool profilePath(wchar_t* path, const wchar_t* name)
{
    return joinPath(path, kPathCapacity, {DocumentsFolder, L"\\quillWend\\", name, L".cfg"});
}

void logLoad(const wchar_t* path)
{
    if (!logSwitch)
        return;
    char line[8 + 2 * kPathCapacity] = "load: ";
    int prefix = static_cast<int>(std::strlen(line));
    int written = toAnsiFitting(path, line + prefix, static_cast<int>(sizeof line) - prefix - 1);
    line[prefix + written] = '\0';
    writeLog(line);
}

bool fileIsAbsent()
{
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void writeBytes(HANDLE file, const char* bytes, int length)
{
    DWORD written = 0;
    if (length > 0)
        WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

ProfileBuffer& profileBuffer(WhichBuffer which)
{
    return profileStore.buffers[which == kAppBuffer ? 1 : 0];
}

void clearProfileBuffers()
{
    for (int i = 0; i < 2; ++i) {
        std::memset(profileStore.buffers[i].bytes, 0, kProfileCapacity);
        profileStore.buffers[i].used = 0;
        profileStore.keepFile[i] = false;
    }
}

const char* getSlot(int slot, WhichBuffer which)
{
    const ProfileBuffer& buffer = profileBuffer(which);
    SlotPosition found = findSlot(buffer, slot);
    // The byte at the used length is always NUL, so even a last slot without its own NUL
    // ends inside the buffer.
    return found.present ? buffer.bytes + found.start : "";
}

bool setSlot(int slot, WhichBuffer which, const char* text)
{
    if (slot < 0 || slot >= kProfileLimit)
        return false;
    ProfileBuffer& buffer = profileBuffer(which);
    int used = buffer.used < 1 ? 1 : buffer.used;  // byte 0 is the flags' place
    SlotPosition found = findSlot(buffer, slot);
    // A missing slot first gets empty slot strings up to and including it (one more to end
    // an unterminated last text), so that the text lands in the slot addressed.
    int padding = found.present ? 0 : slot - found.passed + 1;
    int oldLength = found.present ? textLength(buffer, found.start) : 0;
    std::size_t newLength = std::strlen(text);
    if (newLength > static_cast<std::size_t>(kProfileLimit) ||
        used + padding + static_cast<int>(newLength) - oldLength > kProfileLimit)
        return false;

    int start = found.start;
    if (padding > 0) {
        if (buffer.used < 1)
            buffer.bytes[0] = '\0';
        std::memset(buffer.bytes + used, 0, static_cast<std::size_t>(padding));
        start = used + padding - 1;
        used += padding;
    }
    std::memmove(buffer.bytes + start + newLength, buffer.bytes + start + oldLength,
                 static_cast<std::size_t>(used - start - oldLength));
    std::memcpy(buffer.bytes + start, text, newLength);
    buffer.used = used + static_cast<int>(newLength) - oldLength;
    buffer.bytes[buffer.used] = '\0';
    profileStore.keepFile[which] = false;
    return true;
}

bool appendRecord(const char* record)
{
    ProfileBuffer& buffer = profileBuffer(kAppBuffer);
    std::size_t length = std::strlen(record);
    if (buffer.used < 0 || length > static_cast<std::size_t>(kProfileLimit - 1 - buffer.used))
        return false;
    std::memcpy(buffer.bytes + buffer.used + 1, record, length + 1);
    buffer.used += static_cast<int>(length) + 1;
    profileStore.keepFile[kAppBuffer] = false;
    return true;
}

void sanitizeName(wchar_t* name)
{
    for (; *name; ++name) {
        if (*name == L' ' || *name == L'<' || *name == L'>')
            *name = L'_';
    }
}

int loadProfile(WhichBuffer which, wchar_t* name)
{
    ProfileBuffer& buffer = profileBuffer(which);
    profileStore.keepFile[which] = false;
    if (which == kAppBuffer && !name) {
        makeEmpty(buffer);
        return 0;
    }
    wchar_t path[kPathCapacity];
    bool formed = false;
    if (which == kDefaultBuffer) {
        formed = profilePath(path, L"default");
    } else {
        sanitizeName(name);
        formed = profilePath(path, name);
    }
    std::free(name);
    if (!formed) {
        makeEmpty(buffer);
        return 0;
    }
    logLoad(path);

    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that exists but is held by another program must not be replaced by the
        // empty profile shown meanwhile.
        bool absent = fileIsAbsent();
        makeEmpty(buffer);
        profileStore.keepFile[which] = !absent;
        return 0;
    }
    int result = 0;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart >= kProfileCapacity) {
        // Too large to hold: shown as the empty profile, and the file is kept until the
        // user stores something in its place.
        makeEmpty(buffer);
        profileStore.keepFile[which] = true;
    } else {
        DWORD got = 0;
        if (!ReadFile(file, buffer.bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr))
            got = 0;
        buffer.used = static_cast<int>(got);
        buffer.bytes[buffer.used] = '\0';
        if (got > 0)
            result = static_cast<signed char>(buffer.bytes[0]) - '0';
    }
    CloseHandle(file);
    return result;
}

void saveProfile(const wchar_t* appName, WhichBuffer which, bool disableDefault, bool disableNavigation)
{
    char digit = static_cast<char>('0' + 2 * (disableNavigation ? 1 : 0) + (disableDefault ? 1 : 0));
    wchar_t name[kPathCapacity] = L"default";
    if (which == kAppBuffer) {
        if (!appName || !appName[0])
            return;
        std::wcsncpy(name, appName, kPathCapacity - 1);
        name[kPathCapacity - 1] = L'\0';
        sanitizeName(name);
        ensureAppProfile(appName, 1, appName);
    }
    wchar_t path[kPathCapacity];
    if (!profilePath(path, name))
        return;

    ProfileBuffer& buffer = profileBuffer(which);
    if (buffer.used < 1)
        makeEmpty(buffer);
    if (disableNavigation) {
        // The pad scrolls and enters; its press slots say so in the file.
        setSlot(15, which, "S1");
        setSlot(18, which, "S2");
        setSlot(21, which, "S3");
        setSlot(24, which, "S4");
        setSlot(27, which, "S9");
    }
    if (profileStore.keepFile[which] && digit == '0')
        return;

    // A fresh device has no profile folder yet; without it no profile could be kept.
    wchar_t folder[kPathCapacity];
    if (joinPath(folder, kPathCapacity, {DocumentsFolder, L"\\quillWend"}))
        CreateDirectoryW(folder, nullptr);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    writeBytes(file, &digit, 1);
    writeBytes(file, buffer.bytes + 1, buffer.used - 1);
    CloseHandle(file);
    profileStore.keepFile[which] = false;
}
