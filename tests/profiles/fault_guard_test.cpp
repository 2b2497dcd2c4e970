// The fault guard against real faults: reads of memory that is gone or not readable. At 32 bits
// the handheld's guard, a frame of ours on the thread's frame chain, is held to the same.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/fault_frame.h"
#include "platform/fault_guard.h"

namespace {

const struct {
    const char* name;
    bool (*run)(void (*body)(void*), void* context);
} kGuards[] = {
    {"the guard", runGuarded},
#ifdef __i386__
    {"the handheld's frame", runOnFaultFrame},
#endif
};

// The address is volatile so that the read really takes place although its value is not used.
struct Reading {
    const volatile char* address;
    int steps;  // how far the region got
};

// The step is set to 1 before the read and to 2 after it, so a 1 left behind means the region
// stopped exactly at the read.
void readThrough(void* context)
{
    Reading* reading = static_cast<Reading*>(context);
    reading->steps = 1;
    char value = *reading->address;
    (void)value;
    reading->steps = 2;
}

TEST(FaultGuardTest, RegionWithoutFaultRunsToItsEnd)
{
    for (const auto& guard : kGuards) {
        char here = 'x';
        Reading reading = {&here, 0};
        EXPECT_TRUE(guard.run(readThrough, &reading)) << guard.name;
        EXPECT_EQ(2, reading.steps) << guard.name;
    }
}

TEST(FaultGuardTest, FaultsStopTheRegionAndTheProgramGoesOn)
{
    // A file view that has been unmapped, a page without access, and no memory at all.
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    wcscat(path, L"guarded.bin");
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, "profile", 7, &written, nullptr);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(nullptr, view);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
    DeleteFileW(path);

    void* locked = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, locked);
    const volatile char* addresses[] = {view, static_cast<const char*>(locked), nullptr};
    for (const auto& guard : kGuards) {
        for (int round = 0; round < 3; ++round) {
            for (const volatile char* address : addresses) {
                Reading reading = {address, 0};
                EXPECT_FALSE(guard.run(readThrough, &reading)) << guard.name << ", round " << round;
                EXPECT_EQ(1, reading.steps) << guard.name << " stopped at the fault";
            }
        }
        char here = 'y';
        Reading reading = {&here, 0};
        EXPECT_TRUE(guard.run(readThrough, &reading)) << guard.name << " is usable again";
    }
    VirtualFree(locked, 0, MEM_RELEASE);
}

}  // namespace
