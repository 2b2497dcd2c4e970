// A Start-menu shortcut made with the shell's own link object, as the device's installer
// makes them: for laying out a device and for the tests' own entries.
#pragma once

// Saves a link at path (its folder must exist) to program with its arguments and working
// folder (each may be null); false when the shell could not make or save it. COM must be
// initialised on the calling thread.
bool makeShellLink(const wchar_t* path, const wchar_t* program, const wchar_t* arguments,
                   const wchar_t* workingFolder);
