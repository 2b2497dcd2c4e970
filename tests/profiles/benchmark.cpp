// Times the profile folder scan and the slot store: getAllConfig over 1,000 profile files
// and 10,000 getSlot/setSlot pairs. Not a test; it prints its figures. Run it on a device:
//   device/run_in_device.sh build build/devices/bench "$PWD/build/tests/profiles_benchmark.exe"
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "platform/device_root.h"
#include "profiles/app_profiles.h"
#include "profiles/profile_store.h"
#include "tests/support/bench_clock.h"

namespace {

const int kFiles = 1000;
const int kPairs = 10000;
const int kScans = 10;

std::wstring benchFile(int index)
{
    wchar_t name[64];
    // The number is padded to four digits, so index 7 gives Bench0007.cfg and indexes 0 to 999
    // give 1,000 different names of equal length.
    swprintf(name, 64, L"\\quillWend\\Bench%04d.cfg", index);
    return std::wstring(DocumentsFolder) + name;
}

// A profile as the program writes it: some slots filled, then the identity record.
std::string sampleProfile(int index)
{
    // Slots 0, 8, 16 and 24 get the macro text, slots 4, 12, 20 and 28 get "A7", and the rest stay
    // empty. Each of the 31 slots ends in a NUL even when empty, since its position alone tells
    // which slot it is.
    std::string bytes = "1";
    for (int slot = 0; slot < 31; ++slot) {
        if (slot % 4 == 0)
            bytes += slot % 8 ? "A7" : "MCmorning routine.mac";
        bytes += '\0';
    }
    bytes += '\0';
    // The literals are split after \xA7 because a hex escape takes in every hex digit that
    // follows, and the B of BenchCls or the C of C: would count as one.
    bytes += "\xA7\xA7" "BenchCls" + std::to_string(index) + "\xA7" "C:\\Program Files\\Bench\\bench.exe\xA7" "Bench window";
    return bytes;
}

bool writeBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return written == bytes.size();
}

}  // namespace

int main()
{
    anchorToDeviceRoot();
    resolveFolders();
    // The result is ignored because the folder may already exist. A folder that is really missing
    // shows up as a failed write below.
    CreateDirectoryW((std::wstring(DocumentsFolder) + L"\\quillWend").c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i) {
        if (!writeBytes(benchFile(i), sampleProfile(i))) {
            std::printf("profiles_benchmark: cannot write the profile files\n");
            return 1;
        }
    }

    // The start value is larger than any real scan time, so the first scan always replaces it.
    double best = 1e300, total = 0;
    int entries = 0;
    for (int scan = 0; scan < kScans; ++scan) {
        double start = nowMs();
        entries = getAllConfig();
        double took = nowMs() - start;
        total += took;
        if (took < best)
            best = took;
    }
    std::printf("getAllConfig over %d profile files (%d entries): %.2f ms per scan on average, best %.2f ms (%d scans)\n",
                kFiles, entries, total / kScans, best, kScans);
    freeAppProfiles();

    clearProfileBuffers();
    loadProfile(kDefaultBuffer, nullptr);
    const char* texts[] = {"A7", "MCmorning routine.mac", "", "DC\\My Documents\\Plan.pxt"};
    std::size_t checksum = 0;
    double start = nowMs();
    for (int i = 0; i < kPairs; ++i) {
        // 7 and 30 share no factor, so 30 pairs in a row visit slots 0 to 29 once each, in the
        // order 0, 7, 14, 21, 28, 5. On the next visit i % 4 has moved by two: slot 0 switches
        // between "A7" and the empty text, so writes keep changing the slot's length.
        int slot = (i * 7) % 30;
        // Summing the lengths and printing the sum keeps the reads in use, so they cannot be
        // dropped as dead work.
        checksum += std::strlen(getSlot(slot, kDefaultBuffer));
        setSlot(slot, kDefaultBuffer, texts[i % 4]);
    }
    double took = nowMs() - start;
    std::printf("%d getSlot/setSlot pairs on a %d-byte profile: %.2f ms, %.3f us per pair (checksum %zu)\n", kPairs,
                profileBuffer(kDefaultBuffer).used, took, 1000.0 * took / kPairs, checksum);

    for (int i = 0; i < kFiles; ++i)
        DeleteFileW(benchFile(i).c_str());
    return 0;
}
