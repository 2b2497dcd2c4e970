// quillWend's settings in a device's registry, read and written in the Wine prefix's own
// file (user.reg) while no program of the device runs.
#pragma once
#include <string>

struct DeviceSettings {
    long lang = 0;
    long delay = 0;
    bool learned = false;  // "remapped": the button codes below count
    long buttons[5] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
};

// False (with a message) when the prefix has no user.reg; a prefix without quillWend's key
// gives the settings of a new device.
bool readDeviceSettings(const std::string& prefix, DeviceSettings* settings, std::string* message);
// Writes "lang", "delay", "remapped" and the five codes, keeping every other line of the file.
bool writeDeviceSettings(const std::string& prefix, const DeviceSettings& settings, std::string* message);
