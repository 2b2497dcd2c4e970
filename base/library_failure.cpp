// The C++ library's failures, as the programs meet them: each of the library's throw points
// (and a terminate, or a pure call) ends the program with a line in its log. Linked into the
// two programs in place of the library's own, which would bring its exception support, its
// demangler and the unwinder with them.
#include "base/library_failure.h"

#include <windows.h>

#include <exception>
#include <initializer_list>

#include "base/log.h"

namespace {

const wchar_t* failureLog = L"quillWEND";
// Set once a failure is on its way out: the log line itself may need memory that is not there.
bool ending = false;

}  // namespace

void setLibraryFailureLog(const wchar_t* name)
{
    failureLog = name;
}

void endOnLibraryFailure(const char* what)
{
    if (!ending) {
        ending = true;
        char line[160] = "** ";
        int length = 3;
        for (const char* from : {what, ", the program ends"}) {
            for (; *from && length < static_cast<int>(sizeof line) - 1; ++from)
                line[length++] = *from;
        }
        line[length] = '\0';
        appendLogLine(failureLog, line);
    }
    TerminateProcess(GetCurrentProcess(), kLibraryFailureExit);
    for (;;)
        Sleep(INFINITE);  // never reached: the process has ended
}

// The library's throw points, as its headers call them.
namespace std {

void __throw_bad_alloc()
{
    endOnLibraryFailure("out of memory");
}

void __throw_bad_array_new_length()
{
    endOnLibraryFailure("out of memory (an array too long)");
}

void __throw_length_error(const char*)
{
    endOnLibraryFailure("a text or list would pass its largest size");
}

void __throw_logic_error(const char*)
{
    endOnLibraryFailure("the C++ library's logic error");
}

void __throw_out_of_range(const char*)
{
    endOnLibraryFailure("a place past the end of a text or list");
}

void __throw_out_of_range_fmt(const char*, ...)
{
    endOnLibraryFailure("a place past the end of a text or list");
}

void __throw_invalid_argument(const char*)
{
    endOnLibraryFailure("the C++ library's invalid argument");
}

void terminate() noexcept
{
    endOnLibraryFailure("the C++ library's terminate");
}

}  // namespace std

extern "C" void __cxa_pure_virtual()
{
    endOnLibraryFailure("a pure virtual call");
}
