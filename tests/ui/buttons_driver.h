// Drives the Buttons page as a user's taps would: choices in its lists followed by the
// notifications a tap causes, taps on its pictures and on the pad at points of the picture.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace buttons_driver {

// Opens the sheet; the Buttons page, or null.
HWND openButtons();

// Chooses an application (its entry's exact text, "*" included) as a tap in the App list does.
bool chooseApp(HWND page, const std::wstring& entry);
// Chooses an entry in a gesture list (0 press, 1 double-click, 2 hold).
bool chooseAction(HWND page, int gesture, const std::wstring& entry);

void tapButton(HWND page, int button);  // hardware button 0-4
void tapMarker(HWND page, int gesture);
// A tap at a point of the pad picture, in the picture's own pixels.
void tapPad(HWND page, int x, int y);
// Clicks a check box (it toggles and tells the page).
void clickCheckBox(HWND page, int id);

std::vector<std::wstring> entries(HWND list);
std::wstring gestureText(HWND page, int gesture);
bool checked(HWND page, int id);
bool visible(HWND page, int id);
// True when the marker shows the change-pending picture.
bool markerPending(HWND page, int gesture);
HBITMAP shownPicture(HWND page, int id);

// Profile files of the device's profile folder.
std::wstring profilePath(const std::wstring& name);
void writeProfile(const std::wstring& name, const std::string& bytes);
std::string readProfile(const std::wstring& name);

// Posts a command and reports whether a message box came up meanwhile (it is answered No).
bool commandAsksQuestion(HWND page, int id);

// Answers the next file-open dialog of this process from a helper thread: types the path and
// presses OK, or presses Cancel when the path is empty. Records what the dialog showed.
class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(const std::wstring& path);
    ~FileDialogAnswerer();
    // Whether the dialog was answered; waits for the answering thread, which the dialog's end
    // may have let the test overtake.
    bool answered() const;
    std::wstring title;
    int filterCount = -1;
    int filterSelected = -1;

private:
    static DWORD WINAPI run(void* self);
    std::wstring path_;
    HANDLE thread_;
    volatile LONG answered_ = 0;
};

}  // namespace buttons_driver
