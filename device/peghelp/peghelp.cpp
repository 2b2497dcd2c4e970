// The handheld's help viewer, as small as the device needs it: it journals the command line
// it was started with, opens the named help file of the Windows folder at its topic, and
// shows that section full-screen with headings, paragraphs, lists and bold words, scrolling,
// until OK: tapped, or Enter (the pad's centre) or Escape, and Tab goes between the text and
// OK. A second start while it is open shows its topic in the same window.
#include <windows.h>

#include <string>
#include <vector>

#include "device/journal.h"
#include "device/peghelp/help_document.h"
#include "platform/device_root.h"
#include "platform/navigation_bar.h"

namespace {

// A second start finds the open viewer by this class name and not by its title, which changes with
// the topic shown.
const wchar_t kViewerClass[] = L"quillHelpViewer";
const wchar_t kTextClass[] = L"quillHelpText";
constexpr int kMargin = 4;
constexpr int kBulletIndent = 12;
constexpr int kButtonHeight = 22;
constexpr int kButtonWidth = 60;
constexpr ULONG_PTR kShowRequest = 0x48454C50;  // "HELP": a command line for the open viewer

// One piece of text placed on the page.
struct Piece {
    // Page coordinates, counted from the top of the laid-out text; paintText subtracts the scroll
    // position when it draws.
    int x, y;
    std::wstring text;
    int font;  // 0 text, 1 bold, 2 heading
};

// The one state the window procedures and the layout share. blocks is the source and pieces is
// derived from it for one width, so a change of blocks or of the text window's width needs layOut,
// then updateScrollBar.
struct Viewer {
    HWND window;
    HWND text;
    HFONT fonts[3];
    std::wstring title;
    std::vector<HelpBlock> blocks;
    std::vector<Piece> pieces;
    int height;  // of the laid-out text
    int scroll;
} viewer;

// The command line after the program's name, which may be quoted.
std::wstring arguments()
{
    const wchar_t* line = GetCommandLineW();
    // A quoted name may hold spaces, so it ends at the next quote: "C:\a b\peghelp.exe"
    // file:x.htm#y leaves file:x.htm#y. A quote that is never closed leaves an empty string.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ')
            ++line;
    }
    while (*line == L' ')
        ++line;
    return line;
}

std::string narrow(const std::wstring& text)
{
    // With -1 for the length, the count includes the terminating null: "abc" gives 4 and a string
    // of 3, whose own terminator takes the last byte. Empty text gives 1 and skips the second
    // call; a failure gives 0 and an empty string.
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], length, nullptr, nullptr);
    return out;
}

// A notice replaces title and blocks just as a topic does, so it is laid out, scrolled and painted
// by the same code.
void showNotice(const std::wstring& line)
{
    viewer.title = L"Help";
    viewer.blocks = {{HelpBlockKind::Paragraph, 0, {{line, false}}}};
}

// Reads the file; false with a notice shown when it cannot be shown.
bool readHelpFile(const std::wstring& name, std::string* bytes)
{
    wchar_t folder[MAX_PATH] = L"";
    GetWindowsDirectoryW(folder, MAX_PATH);
    std::wstring path = std::wstring(folder) + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        showNotice(L"The help file " + name + L" cannot be found.");
        return false;
    }
    LARGE_INTEGER size = {};
    // The size is checked before memory is taken for it, and the limit of 1 MB also keeps the cast
    // to DWORD below exact. A file of exactly 1048576 bytes still passes.
    bool fits = GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(kHelpFileLimit);
    // An empty file has no first byte to read into; it skips the read with fits still true and
    // gets its own notice below.
    if (fits && size.QuadPart > 0) {
        bytes->resize(static_cast<std::size_t>(size.QuadPart));
        DWORD got = 0;
        fits = ReadFile(file, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &got, nullptr) && got == bytes->size();
    }
    CloseHandle(file);
    if (!fits) {
        showNotice(L"The help file " + name + L" is too large to be shown.");
        return false;
    }
    if (bytes->empty()) {
        showNotice(L"The help file " + name + L" is empty.");
        return false;
    }
    return true;
}

// Each way out leaves a title and blocks to show: the topic's, or those of a notice. The caller
// therefore needs no result.
void load(const std::wstring& commandLine)
{
    HelpRequest request = parseHelpCommand(commandLine);
    std::string bytes;
    if (!request.ok) {
        showNotice(request.problem);
        return;
    }
    // The notice is already in place when this fails.
    if (!readHelpFile(request.file, &bytes))
        return;
    HelpTopic topic = findHelpTopic(decodeHelpFile(bytes), request.topic);
    if (!topic.found) {
        showNotice(L"The topic \"" + request.topic + L"\" is not in the help file " + request.file + L".");
        return;
    }
    if (topic.blocks.empty()) {
        showNotice(L"The topic \"" + request.topic + L"\" of " + request.file + L" has nothing to show.");
        return;
    }
    viewer.title = topic.title.empty() ? L"Help" : topic.title;
    viewer.blocks = topic.blocks;
}

// Word-wraps every block to the width, with the fonts its runs use. A line holds one piece
// per run; a piece is measured whole, so the spaces inside it are the font's own.
void layOut(int width)
{
    viewer.pieces.clear();
    HDC dc = GetDC(viewer.text);
    HGDIOBJ previousFont = SelectObject(dc, viewer.fonts[0]);
    int y = kMargin;
    // Measures in whatever font the device context holds at that moment, so the right one has to
    // be selected before each call.
    auto extentOf = [dc](const std::wstring& text) {
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    for (const HelpBlock& block : viewer.blocks) {
        int left = kMargin + (block.kind == HelpBlockKind::ListItem ? kBulletIndent : 0);
        int lineStart = left;  // where the current piece begins
        int lineHeight = 0;
        Piece piece = {left, y, L"", 0};
        // Ends the current piece and moves lineStart past it, in the piece's own font. The full
        // extent is taken before leading spaces are cut: a piece at 40, 30 wide with a leading
        // space of 3, is drawn from 43 while the next run starts at 70. A piece of nothing but
        // spaces isn't stored, but still moves lineStart.
        auto flush = [&] {
            if (!piece.text.empty()) {
                SelectObject(dc, viewer.fonts[piece.font]);
                lineStart = piece.x + extentOf(piece.text);
                // A piece is drawn from its first letter: leading spaces become distance.
                std::size_t letters = piece.text.find_first_not_of(L' ');
                if (letters != std::wstring::npos && letters > 0) {
                    piece.x += extentOf(piece.text.substr(0, letters));
                    piece.text.erase(0, letters);
                }
                if (letters != std::wstring::npos)
                    viewer.pieces.push_back(piece);
            }
            piece.text.clear();
        };
        // The flush comes first because it stores the piece at the old y and sets lineStart, which
        // must then return to the left edge. The caller has to start a new piece afterwards.
        // lineHeight carries over, so later lines of the block are at least as high as the tallest
        // font met so far.
        auto newLine = [&] {
            flush();
            y += lineHeight;
            lineStart = left;
        };
        // The bullet stands at x = 6 and the item's text, wrapped lines included, at 4 + 12 = 16.
        if (block.kind == HelpBlockKind::ListItem)
            viewer.pieces.push_back({kMargin + 2, y, L"\x2022", 0});
        for (const HelpRun& run : block.runs) {
            int font = block.kind == HelpBlockKind::Heading ? 2 : run.bold ? 1 : 0;
            // Closes the previous run's piece before this run's font is selected; the other way
            // round, flush would leave the old font selected for the measuring below.
            flush();
            SelectObject(dc, viewer.fonts[font]);
            TEXTMETRICW metrics;
            GetTextMetricsW(dc, &metrics);
            if (metrics.tmHeight > lineHeight)
                lineHeight = metrics.tmHeight;
            // A run that is just a line feed is a forced break. It is tested after lineHeight is
            // raised, so a break at the start of a block still moves down by a line.
            if (run.text == L"\n") {
                newLine();
                continue;
            }
            piece = {lineStart, y, L"", font};
            std::size_t at = 0;
            while (at < run.text.size()) {
                // A word keeps the space after it: "tap OK" is taken as "tap " and "OK".
                std::size_t end = run.text.find(L' ', at);
                std::size_t next = end == std::wstring::npos ? run.text.size() : end + 1;
                std::wstring word = run.text.substr(at, next - at);
                at = next;
                std::wstring candidate = piece.text + word;
                // Trailing spaces may hang past the edge.
                std::wstring visible = candidate.substr(0, candidate.find_last_not_of(L' ') + 1);
                // A word wraps only when something stands before it on the line; one wider than
                // the whole line stays at the left edge and runs over, without an empty line above
                // it. At a width of 240 the text may reach 236.
                if ((piece.x > left || !piece.text.empty()) && piece.x + extentOf(visible) > width - kMargin) {
                    newLine();
                    SelectObject(dc, viewer.fonts[font]);
                    // The word that did not fit opens the new line; a lone space is dropped, so
                    // that it doesn't indent the line.
                    piece = {left, y, word == L" " ? L"" : word, font};
                    continue;
                }
                piece.text = candidate;
            }
        }
        flush();
        y += lineHeight + (block.kind == HelpBlockKind::Heading ? kMargin : kMargin / 2);
    }
    SelectObject(dc, previousFont);
    ReleaseDC(viewer.text, dc);
    viewer.height = y;
}

// Brings scroll into range and then tells the scroll bar, so it has to follow whatever changes
// height, scroll or the window's size. With a height of 500 and a page of 200, scroll stays within
// 0 to 300; text shorter than the page gives 0.
void updateScrollBar()
{
    RECT client;
    GetClientRect(viewer.text, &client);
    int page = client.bottom;
    int most = viewer.height > page ? viewer.height - page : 0;
    if (viewer.scroll > most)
        viewer.scroll = most;
    if (viewer.scroll < 0)
        viewer.scroll = 0;
    // SIF_DISABLENOSCROLL greys the bar instead of hiding it when all the text fits. Hiding it
    // would widen the client area after layOut had wrapped to the narrower width.
    SCROLLINFO info = {sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, viewer.height, static_cast<UINT>(page),
                       viewer.scroll, 0};
    SetScrollInfo(viewer.text, SB_VERT, &info, TRUE);
    // The position where other programs can read it (a scroll bar's own is this process's).
    SetWindowLongPtrW(viewer.text, GWLP_USERDATA, viewer.scroll);
}

// Used for the first command line and for those handed over later. The text window must have its
// final size by now, as its width decides the wrapping.
void show(const std::wstring& commandLine)
{
    load(commandLine);
    SetWindowTextW(viewer.window, viewer.title.c_str());
    // The text as plain lines, for whoever reads the window (a screen reader, a test).
    SetWindowTextW(viewer.text, plainText(viewer.blocks).c_str());
    RECT client;
    GetClientRect(viewer.text, &client);
    layOut(client.right);
    viewer.scroll = 0;
    updateScrollBar();
    InvalidateRect(viewer.text, nullptr, TRUE);
}

// Takes any position, even a negative one or one past the end: updateScrollBar clamps it before
// the repaint.
void scrollTo(int position)
{
    viewer.scroll = position;
    updateScrollBar();
    InvalidateRect(viewer.text, nullptr, TRUE);
}

void onVerticalScroll(WPARAM request)
{
    RECT client;
    GetClientRect(viewer.text, &client);
    int line = 16;
    switch (LOWORD(request)) {
    case SB_LINEUP: scrollTo(viewer.scroll - line); break;
    case SB_LINEDOWN: scrollTo(viewer.scroll + line); break;
    case SB_PAGEUP: scrollTo(viewer.scroll - client.bottom); break;
    case SB_PAGEDOWN: scrollTo(viewer.scroll + client.bottom); break;
    case SB_TOP: scrollTo(0); break;
    // Deliberately past the last position; the clamp turns it into height less one page.
    case SB_BOTTOM: scrollTo(viewer.height); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The request itself carries only 16 bits of the thumb's position; nTrackPos has all 32.
        SCROLLINFO info = {sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(viewer.text, SB_VERT, &info);
        scrollTo(info.nTrackPos);
        break;
    }
    }
}

// Draws from pieces alone and measures nothing. Pieces outside the window are clipped by the
// device context.
void paintText(HWND text)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(text, &paint);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, viewer.fonts[0]);
    for (const Piece& piece : viewer.pieces) {
        SelectObject(dc, viewer.fonts[piece.font]);
        SetTextColor(dc, piece.font == 2 ? RGB(0, 0, 156) : RGB(0, 0, 0));
        TextOutW(dc, piece.x, piece.y - viewer.scroll, piece.text.c_str(), static_cast<int>(piece.text.size()));
    }
    SelectObject(dc, previous);
    EndPaint(text, &paint);
}

LRESULT CALLBACK textProc(HWND text, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintText(text);
        return 0;
    case WM_VSCROLL:
        onVerticalScroll(wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // One wheel notch is 120, so it moves the text by 30 pixels; turning the wheel forward
        // gives a positive delta and goes up.
        scrollTo(viewer.scroll - GET_WHEEL_DELTA_WPARAM(wParam) / 4);
        return 0;
    case WM_GETDLGCODE:
        // The arrows scroll; Tab, Enter and Escape are the viewer's (OK).
        return DLGC_WANTARROWS;
    // Keys become scroll bar requests, so both take the same steps: 16 pixels a line, the window's
    // height a page.
    case WM_KEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP || wParam == VK_NEXT || wParam == VK_PRIOR)
            onVerticalScroll(wParam == VK_DOWN ? SB_LINEDOWN : wParam == VK_UP ? SB_LINEUP
                                                 : wParam == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP);
        return 0;
    }
    return DefWindowProcW(text, message, wParam, lParam);
}

// A negative height asks for the size of the characters without the font's internal leading, in
// pixels here: -11 is an 11-pixel font.
HFONT makeFont(int height, int weight)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    wcscpy(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

// Text above, OK in the bottom right corner: a client area of 240 by 268 gives the text 238 rows
// and puts the button at 176, 242.
void arrange(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    int textBottom = client.bottom - kButtonHeight - 2 * kMargin;
    MoveWindow(viewer.text, 0, 0, client.right, textBottom > 0 ? textBottom : 0, TRUE);
    MoveWindow(GetDlgItem(window, IDOK), client.right - kButtonWidth - kMargin, client.bottom - kButtonHeight - kMargin,
               kButtonWidth, kButtonHeight, TRUE);
    // Read after the move, since the wrapping needs the new width, less the scroll bar. The scroll
    // position is kept unless the new height makes it too large.
    RECT text;
    GetClientRect(viewer.text, &text);
    layOut(text.right);
    updateScrollBar();
}

LRESULT CALLBACK viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The size is in bytes and must make whole characters: 5 bytes are refused. After a
        // refusal the sending process goes on to open its own window.
        if (data->dwData != kShowRequest || data->cbData % sizeof(wchar_t) || (data->cbData && !data->lpData))
            return FALSE;
        std::wstring commandLine;
        // The sender's memory can be read only during this message and the text has no terminating
        // null, so it is copied by its length.
        if (data->cbData)
            commandLine.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        show(commandLine);
        SetForegroundWindow(window);
        return TRUE;
    }
    case WM_SIZE:
        arrange(window);
        return 0;
    case WM_COMMAND:
        // IDOK comes from the button, tapped or through Enter, and IDCANCEL from IsDialogMessageW
        // on Escape.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Hands the command line to a viewer that is open already; false when none is.
bool passToOpenViewer(const std::wstring& commandLine)
{
    HWND open = FindWindowW(kViewerClass, nullptr);
    if (!open)
        return false;
    // The length leaves out the terminating null: 10 characters are sent as 20 bytes.
    COPYDATASTRUCT data = {kShowRequest, static_cast<DWORD>(commandLine.size() * sizeof(wchar_t)),
                           const_cast<wchar_t*>(commandLine.c_str())};
    DWORD_PTR result = 0;
    // True needs both an answer within 5 seconds and a viewer that accepted the text; otherwise
    // this process shows the help itself.
    return SendMessageTimeoutW(open, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &result) &&
           result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    anchorToDeviceRoot();
    std::wstring commandLine = arguments();
    // Journaled before the hand-over, so a start that only passes its line on is recorded too. One
    // character beyond the limit is kept: a line of 1200 is cut to 1001 and can still be told from
    // one that fits.
    appendJournal(L"peghelp", narrow(commandLine.substr(0, kHelpCommandLimit + 1)));
    if (passToOpenViewer(commandLine))
        return 0;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = viewerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kViewerClass;
    RegisterClassW(&windowClass);
    windowClass.lpfnWndProc = textProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kTextClass;
    RegisterClassW(&windowClass);

    // The order is the one Piece::font indexes, and the fonts must exist before the first layOut.
    viewer.fonts[0] = makeFont(-11, FW_NORMAL);
    viewer.fonts[1] = makeFont(-11, FW_BOLD);
    viewer.fonts[2] = makeFont(-13, FW_BOLD);
    RECT work = programArea();
    // Created without WS_VISIBLE and shown below, once the text is in place.
    viewer.window = CreateWindowExW(0, kViewerClass, L"Help", WS_POPUP | WS_CAPTION | WS_SYSMENU, work.left, work.top,
                                    work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance, nullptr);
    if (!viewer.window)
        return 1;
    viewer.text = CreateWindowExW(0, kTextClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0,
                                  viewer.window, nullptr, instance, nullptr);
    // For a child window the menu argument is its identifier. IDOK is what arrange looks the
    // button up by and what viewerProc gets in WM_COMMAND.
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, viewer.window,
                    reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    // Both children were created with no size; this gives them theirs before show wraps the text
    // to the width.
    arrange(viewer.window);
    show(commandLine);
    ShowWindow(viewer.window, SW_SHOW);
    SetForegroundWindow(viewer.window);
    // With the focus on the text, the arrow keys scroll from the start.
    SetFocus(viewer.text);

    MSG message;
    // Ends on 0, the WM_QUIT that WM_DESTROY posts, and on -1, an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog keys, as in a dialog: Tab, and Enter or Escape for OK.
        if (IsWindow(viewer.window) && IsDialogMessageW(viewer.window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Deleted after the loop, when the window that draws with them is gone.
    for (HFONT font : viewer.fonts)
        DeleteObject(font);
    return 0;
}
