// The bytes of a profile: the flags digit, one NUL-ended 8-bit slot string per gesture slot,
// and for an application one further NUL and its identity record, which runs to the end.
// Free of the platform: quillWend, the companion and the native tools share it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kProfileCapacity = 2000;
// A profile with no file: 2000 zero bytes, of which the flags byte and 31 empty slots count.
constexpr int kEmptyProfileLength = 32;
constexpr int kSlotCount = 31;
// Largest profile kept in memory or written: a file of 2000 bytes or more is not loaded,
// so nothing longer may be saved.
constexpr int kProfileLimit = kProfileCapacity - 1;

enum ProfileFlags { DisableDefault = 1, DisableNavigation = 2 };

// The buttons a profile gives actions to: 0-4 the hardware buttons, 5-9 the pad's up, down,
// left, right and centre; each with its gestures: 0 press, 1 double-click, 2 hold.
constexpr int kButtonCount = 10;
constexpr int kGestureCount = 3;
// "press", "double-click", "hold": the gestures as the companion's journal and quillprof name them.
extern const char* const kGestureNames[kGestureCount];

// The slots that hold a gesture: 30, one per button and gesture.
constexpr int kGestureSlotCount = kButtonCount * kGestureCount;

// Slot number of a button's gesture, and back.
constexpr int slotNumber(int button, int gesture)
{
    return button * kGestureCount + gesture;
}
constexpr int slotButton(int slot)
{
    return slot / kGestureCount;
}
constexpr int slotGesture(int slot)
{
    return slot % kGestureCount;
}

struct ProfileBuffer {
    char bytes[kProfileCapacity];  // the file's bytes from offset 0
    std::int32_t used;              // meaningful bytes; never above kProfileLimit
};

// 2000 zero bytes, used length 32.
void makeEmptyProfile(ProfileBuffer& buffer);

// Takes a file's bytes; false (buffer emptied) when they do not fit the buffer. Returns
// through flags the first byte minus '0', 0 for no bytes.
bool fillProfile(ProfileBuffer& buffer, const char* bytes, std::size_t size, int* flags);

// The slot's text, read-only, ended by a NUL inside the buffer; empty when the profile has
// no such slot.
const char* slotText(const ProfileBuffer& buffer, int slot);

// The slot the companion performs: the application's own when it holds one or the
// application ignores its defaults (DisableDefault in applicationFlags), else the default
// profile's. application is null where there is none or it is not loaded, defaults null where
// there is no default profile; fromDefault (may be null) tells whether the default's answered.
const char* slotInForce(const ProfileBuffer* application, int applicationFlags, const ProfileBuffer* defaults,
                        int slot, bool* fromDefault);

// Replaces the slot's text, moving everything behind it; missing slots up to it are added
// empty first. Refused (false, buffer unchanged byte for byte) when the profile would
// outgrow kProfileLimit.
bool storeSlot(ProfileBuffer& buffer, int slot, const char* text);

// Puts an identity record behind the slots (and one NUL). Refused (false) when it would not fit.
bool appendRecordBytes(ProfileBuffer& buffer, const char* record);

// The pad's press slots as a profile with DisableNavigation has them: scroll and enter.
void forceNavigationSlots(ProfileBuffer& buffer);

// Spaces, '<' and '>' become '_', one for one, so an application name can be a file name.
void sanitizeName(wchar_t* name);
