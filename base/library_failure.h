// What the programs do when the C++ library fails under them (memory runs out, a string
// would pass its largest size): they end at once, with a line in their log where one can
// still be written. They throw and catch nothing, so there is no half-done step to unwind;
// a profile save cut off this way leaves the old file (profiles/profile_store.cpp).
#pragma once

// The log a failure's line goes to (NAME.log in the install folder): quillWend's own unless
// the program names its own at its start.
void setLibraryFailureLog(const wchar_t* name);

// Writes "** NAME: WHAT, the program ends" to the log where it can and ends the process with
// kLibraryFailureExit. A failure while the line is written ends it without the line.
[[noreturn]] void endOnLibraryFailure(const char* what);

constexpr unsigned kLibraryFailureExit = 3;
