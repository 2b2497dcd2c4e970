// Macro recording: the picker's Record button arms it, the first start/stop signal (hardware
// button 4, delivered by the companion as WM_HOTKEY at the main window) starts the recording
// driver, the second ends it under the shown application's name.
#pragma once
#include <windows.h>

enum RecordingState { Idle = 0, Armed = 1, Recording = 2 };
extern RecordingState recordingState;

// Sent to the picker that armed the recording once the new macro is saved: it shows the
// macro list afresh and comes to the front.
constexpr UINT kRecordingEnded = WM_APP + 2;

// The Record button: armed, the companion told, the user instructed, and the application
// started so that the recording can begin inside it. The application is the one the Buttons
// page shows (null for the default profile); the new macro takes its name.
void armRecording(HWND picker, const wchar_t* application);

// The start/stop signal. False while idle: the message is then not handled. The end names
// the macro after the application (the driver's own name for the default profile), with the
// first number free when a macro has that name already: a recording never replaces a macro.
bool onRecordSignal();

// The picker closes while recording and the user agreed to stop: ended under the driver's own
// name, numbered as above when a macro has it.
void forceStopRecording();

// Nothing more is to be recorded (the picker closes, or quillWend ends): a running recording
// is ended without a name, an armed one disarmed, and the companion told either way.
void abandonRecording();

// The recording driver's two calls, each through the library chosen afresh.
void startRecording();
void endRecording(const char* macroName);

// The short alarm that announces a start or an end, at a fixed volume put back right after.
void playRecordingSignal();
void setSignalVolume(DWORD volume);
void restoreVolume();
