// The profile files and the two in-memory profiles the program edits: the default profile
// and the profile of the application selected on the Buttons page. A profile file is the
// flags digit, one NUL-ended 8-bit slot string per gesture slot, and for an application
// one further NUL and its identity record, which runs to the end of the file.
#pragma once
#include <cstdint>

#include "profiles/slot_bytes.h"

enum WhichBuffer { kDefaultBuffer = 0, kAppBuffer = 1 };

// Why a profile file was not loaded, or not written.
enum ProfileFault { kNoFault = 0, kFileTooLarge, kFileInUse, kFileNotWritten };

struct ProfileStore {
    ProfileBuffer buffers[2];
    // Set when the buffer's file was too large to load: until something is stored in the
    // buffer, a save with no flags leaves that file alone instead of replacing it.
    bool keepFile[2];
    // Why the buffer's file, which exists, was not loaded (too large, or held open by another
    // program); kNoFault when it was loaded or there is none. Until the next load the buffer
    // shows the empty profile in the file's place: a change stored there would replace what
    // the file holds unseen.
    ProfileFault loadFault[2];
    // Why the last save wrote nothing although it had something to write (another program
    // holds the file, or it could not be written); kNoFault otherwise.
    ProfileFault saveFault;
};
extern ProfileStore profileStore;

ProfileBuffer& profileBuffer(WhichBuffer which);

// Both buffers all zero with used length 0, as at start-up.
void clearProfileBuffers();

// Loads "default" or, for the application buffer, the named profile (the name is
// sanitised, then freed here; null gives the empty profile). Returns the file's first byte
// minus '0' (the flags for a file this program wrote), 0 when no file was read.
int loadProfile(WhichBuffer which, wchar_t* name);

// Writes the buffer to its file with the given flags. For the application buffer appName
// names the application; a new application profile first gets its identity captured, and
// one still without it is not written, as the companion could not tell whose it is. False
// when nothing was written; saveFault then says whether the file itself was the reason.
bool saveProfile(const wchar_t* appName, WhichBuffer which, bool disableDefault, bool disableNavigation);

// The buffer's file was deleted: from now on what the buffer holds may be written in its place.
void forgetProfileFile(WhichBuffer which);

// The slot's text, read-only; empty when the profile has no such slot.
const char* getSlot(int slot, WhichBuffer which);

// Replaces the slot's text, moving everything behind it; missing slots up to it are added
// empty first. Refused (false, buffer unchanged) when the profile would outgrow
// kProfileLimit.
bool setSlot(int slot, WhichBuffer which, const char* text);

// Puts an identity record behind the application profile's slots (and one NUL). Refused
// (false) when it would not fit.
bool appendRecord(const char* record);

