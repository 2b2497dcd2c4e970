// The scan over the profile folder's application profiles that quillWend's profile list and
// the companion mapper's reload share: the same files, read the same way, under the same
// fault guard.
#pragma once
#include <cstddef>

// Called once per application profile file (".cfg", any case, without "default" in its
// name) with its bytes, which are valid only during the call. The call runs inside the fault
// guard: it must hold nothing that needs a destructor.
using ProfileFileVisitor = void (*)(void* context, const wchar_t* fileName, const unsigned char* bytes,
                                    std::size_t size);

// Visits the files in the folder's enumeration order; an empty or unreadable file is not
// visited. A profile of the size quillWend writes is read in one call, a larger one of
// another program's making through a read-only mapping. False when a fault (a file's storage
// failing while it is read) ended the scan; the files visited until then stay visited.
bool scanAppProfileFiles(ProfileFileVisitor visit, void* context);

// Reads the one application profile file at path the way the scan reads it, visiting it when
// it holds bytes. False when it could not be opened (absent, or held by another program) or
// a fault ended the reading.
bool readAppProfileFile(const wchar_t* path, const wchar_t* fileName, ProfileFileVisitor visit, void* context);
