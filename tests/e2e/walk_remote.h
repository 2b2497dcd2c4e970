// quillWend.exe driven from another program for the Buttons page walk: started and ended,
// its page read, and each tap sent from a helper thread while this thread answers what
// quillWend shows meanwhile (its questions, the picker, the file-open dialog) in the order
// the walk expects them, and reports whatever else came up.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace walk {

enum class Shown { Question, Picker, FileDialog };

// How the picker is given its pick: the name tapped and OK, or with the pad's keys (Tab into
// the list, Down to the name), then Enter there, Space on OK, or a tap on OK.
enum class PickBy { Tap, PadEnter, PadSpaceOnOk, PadTapOnOk };

// One window the step is expected to bring up, and how the user answers it.
struct Answer {
    Shown kind;
    std::wstring text;  // Question: its text
    bool yes;           // Question: Yes or No
    std::wstring pick;  // Picker: the item picked; FileDialog: the path typed. Empty: Cancel
    PickBy by = PickBy::Tap;  // Picker: how the item is picked
};

std::string describe(const Answer& answer);

class RemoteQuill {
public:
    // Starts quillWend.exe and waits for its Buttons page with its lists filled.
    bool start(std::string* problem);
    // After OK or Cancel: the exit code once it ended, STILL_ACTIVE when it did not.
    DWORD waitForExit(DWORD timeoutMs);
    // Ends it by its process id (a step that never finished).
    void kill();

    // Runs the taps on a helper thread and answers, in order, the windows quillWend shows
    // until they are done. Returns what differed from the expected answers; empty when
    // everything came as expected.
    std::vector<std::string> perform(const std::function<void()>& taps, const std::vector<Answer>& answers,
                                     DWORD timeoutMs = 60000);

    HWND sheet = nullptr;
    HWND page = nullptr;  // the Buttons page, whichever page is in front
    HANDLE process = nullptr;
    DWORD processId = 0;

private:
    std::vector<HWND> known_;  // quillWend's own top-level windows at start
};

// Sent across processes with a bound, so that a quillWend that hangs cannot hang the walk.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A list choice as a tap makes it: the selection and the notifications (CBN_SELCHANGE, and
// with confirmed also CBN_SELENDOK). False when the list has no entry of exactly that text.
bool choose(HWND page, int listId, const std::wstring& entry, bool confirmed);
void tap(HWND page, int id);               // a picture's click
void click(HWND page, int id);             // a check box, as BM_CLICK
void tapPad(HWND page, int x, int y);      // a point of the pad picture, in its own pixels

// What the page shows, read from outside.
std::wstring text(HWND window);
std::wstring listEntry(HWND list, int index);
int listCount(HWND list);
bool checked(HWND page, int id);
bool visible(HWND page, int id);
bool enabled(HWND page, int id);
LRESULT picture(HWND page, int id);  // the bitmap handle a picture shows, as a number

// Ends every demo application still running but the process kept (a capture that gave up
// leaves one behind), found by its program: one a start has just made may have no window yet.
void endDemoApps(DWORD keep = 0);

// Text for a failure message: printable ASCII as it is, every other character as \uXXXX.
std::string printable(const std::wstring& text);

}  // namespace walk
