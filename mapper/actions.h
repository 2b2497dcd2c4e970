// Performing what a slot holds: a built-in action, a Start-menu program, a document, a
// shortcut's keys or a macro. Every result is one text for the gesture's journal line.
#pragma once
#include <windows.h>

#include <string>

#include "mapper/mapper_config.h"

struct ActionContext {
    HWND companion;        // the companion's window, for the macro replay timer
    const FrontWindow* front;
    bool recordingArmed;   // R1 is quillWend's recording signal only while a recording is armed
    // Passes the recording signal to quillWend: "start" or "stop", as quillWend takes it; null
    // when no quillWend runs to take it.
    const char* (*passRecordingSignal)();
};

// Performs the slot (not empty) and says what was done, or "not done: " and why.
std::string performSlot(const char* slot, const ActionContext& context);

// What performSlot would do, said without doing it (the dry run).
std::string describeSlot(const char* slot);
