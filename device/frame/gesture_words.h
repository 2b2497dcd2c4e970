// The companion's journal lines told in the words a user reads under the device's screen:
// "Button 1 · press · Notes profile → started Calculator". Plain C++, no platform calls.
#pragma once
#include <string>

// The words for one journal line (UTF-8), or an empty string for a line the user need not
// see (the companion's messages from quillWend, its reloads).
std::string gestureWords(const std::string& journalLine);
// Whether the line tells of a user's gesture (a button or the pad), not of the companion's state.
bool isGestureLine(const std::string& journalLine);
