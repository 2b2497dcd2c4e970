// What the companion could not do with a slot as the device's files stand: the program, macro,
// shortcut or document it names is not there, or not one the companion can use.
#pragma once
#include <string>

// Where the companion finds what slots name. An empty field is not known: its kind of slot
// is then not checked against it.
struct DeviceFiles {
    std::string profileFolder;  // the macros and the shortcut list
    std::string startMenu;      // the programs, as NAME.lnk anywhere below it
    std::string driveC;         // the device's root, for documents
};

// The device around a profile folder: the Start menu and drive C: of the Wine prefix given, or
// else of the one the folder lies in; a Start-menu folder given takes the place of the prefix's.
DeviceFiles deviceFilesFor(const std::string& profileFolder, const std::string& prefix, const std::string& startMenu);

// Why the companion could not perform the slot (the 8-bit slot text), in the companion's own
// words; empty when nothing the files say keeps it from being performed.
std::string whyNotPerformed(const char* slot, const DeviceFiles& device);
