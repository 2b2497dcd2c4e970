// The desktop build's handheld message box: a dialog template made in memory, laid out in
// pixels once its font is known, so that it fits the device's screen whatever its size.
#include "platform/message_box.h"

#ifdef UNDER_CE

int deviceMessageBox(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags)
{
    return MessageBoxW(owner, text, title, flags);
}

#else

#include <vector>

#include "platform/navigation_bar.h"
#include "platform/window_tree.h"

namespace {

// Must differ from the button ids, since layOutBox finds the text and the buttons alike through
// GetDlgItem.
constexpr WORD kTextId = 100;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr int kMargin = 8;       // around the text and the row of buttons, in pixels
constexpr int kButtonGap = 6;
constexpr int kScreenGap = 4;    // between the box and the screen's edges
constexpr int kTitlePadding = 12;
// Measures as the static control draws: DT_NOPREFIX and DT_EDITCONTROL pair with SS_NOPREFIX and
// SS_EDITCONTROL in boxTemplate. Change one side alone and the measured height may no longer match
// the lines drawn.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct BoxButton {
    WORD id;
    const wchar_t* label;
};

// Borrows the caller's strings without copying them, so they must outlive the box. Only the first
// count entries of buttons are filled in, and defaultIndex stays below count.
struct BoxContent {
    const wchar_t* text;
    const wchar_t* title;
    BoxButton buttons[3];
    int count;
    int defaultIndex;
};

// A button set not listed in the switch keeps the initial single OK button.
BoxContent contentFor(const wchar_t* text, const wchar_t* title, UINT flags)
{
    const BoxButton ok = {IDOK, L"OK"}, cancel = {IDCANCEL, L"Cancel"}, yes = {IDYES, L"&Yes"}, no = {IDNO, L"&No"};
    BoxContent content = {text ? text : L"", title ? title : L"Error", {ok}, 1, 0};
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        content.buttons[1] = cancel;
        content.count = 2;
        break;
    case MB_YESNO:
        content.buttons[0] = yes;
        content.buttons[1] = no;
        content.count = 2;
        break;
    case MB_YESNOCANCEL:
        content.buttons[0] = yes;
        content.buttons[1] = no;
        content.buttons[2] = cancel;
        content.count = 3;
        break;
    }
    // The default button sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives 1. An index past
    // the last button falls back to the first, so MB_YESNO with MB_DEFBUTTON3 gives 2, which is
    // not below 2, and Yes becomes the default.
    int chosen = static_cast<int>((flags & MB_DEFMASK) >> 8);
    content.defaultIndex = chosen < content.count ? chosen : 0;
    return content;
}

// A DLGTEMPLATE and its items, word by word; positions are set once the box is made.
class TemplateWords {
public:
    void word(WORD value) { words_.push_back(value); }
    void dword(DWORD value)
    {
        // Low word first, the order a DWORD has in memory on little-endian Windows.
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(const wchar_t* value)
    {
        for (; *value; ++value)
            word(*value);
        word(0);
    }
    void alignToDword()
    {
        // Windows expects each dialog item to start on a DWORD boundary. An odd count of words,
        // say 25, is padded to 26; without this the item's fields would be read from the wrong
        // place.
        if (words_.size() % 2)
            word(0);
    }
    void item(DWORD style, WORD id, WORD windowClass, const wchar_t* caption)
    {
        alignToDword();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (int i = 0; i < 4; ++i)
            word(0);  // x, y, cx, cy
        word(id);
        // 0xFFFF says that the next word is a predefined class number and not the start of a class
        // name.
        word(0xFFFF);
        word(windowClass);
        text(caption);
        word(0);  // no creation data
    }
    // The pointer leads into the vector's own storage, so it is good only while this object lives
    // and no more words are added.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

TemplateWords boxTemplate(const BoxContent& content)
{
    TemplateWords words;
    words.dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    words.dword(WS_EX_DLGMODALFRAME);
    // The item count covers the text and the buttons, and must match the item calls below.
    words.word(static_cast<WORD>(1 + content.count));
    for (int i = 0; i < 4; ++i)
        words.word(0);
    words.word(0);  // no menu
    words.word(0);  // the dialog class
    words.text(content.title);
    // DS_SETFONT makes the template carry a point size and a face name here, right after the
    // title.
    words.word(8);
    words.text(L"MS Shell Dlg");
    words.item(SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kTextId, kStaticClass, content.text);
    // The first button opens a new group, so the arrow keys move among the buttons. Just one
    // button gets the default style, the one contentFor settled on.
    for (int i = 0; i < content.count; ++i)
        words.item((i == content.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                   content.buttons[i].id, kButtonClass, content.buttons[i].label);
    return words;
}

// DT_CALCRECT draws nothing and only fits the rectangle to the text. With a single line the width
// passed in doesn't matter, so callers give 0; with word breaks it is the width to wrap at. The
// old font is selected back, which lets titleWidth delete its font afterwards.
SIZE textSize(HDC dc, HFONT font, const wchar_t* text, int width, UINT format)
{
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text, -1, &rect, DT_CALCRECT | format);
    SelectObject(dc, old);
    return SIZE{rect.right, rect.bottom};
}

int titleWidth(HDC dc, const wchar_t* title)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    // Without the metrics the title simply has no say in the box's width.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    int width = textSize(dc, font, title, 0, DT_SINGLELINE | DT_NOPREFIX).cx;
    DeleteObject(font);
    return width + kTitlePadding;
}

// The box as wide as its text, title and buttons need, never wider than the screen; the
// text wrapped to that width; the box in the middle of the area below the navigation bar.
void layOutBox(HWND box, const BoxContent& content)
{
    RECT work = programArea();
    RECT frame = {0, 0, 0, 0};
    // Growing an empty rectangle by the box's styles leaves just the thickness of the frame and
    // caption.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    // The widest client area allowed. On a 240-pixel screen with a frame 6 pixels wide in all, it
    // is 240 - 8 - 6 = 226.
    const int widest = workWidth - 2 * kScreenGap - frameWidth;

    HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HDC dc = GetDC(box);
    RECT buttonUnits = {0, 0, 40, 14};
    // Turns 40 by 14 dialog units into pixels for the box's font, as the least size of a button.
    // All buttons then share the width of the widest label.
    MapDialogRect(box, &buttonUnits);
    int buttonWidth = buttonUnits.right, buttonHeight = buttonUnits.bottom;
    for (int i = 0; i < content.count; ++i) {
        int labelWidth = textSize(dc, font, content.buttons[i].label, 0, DT_SINGLELINE).cx + 2 * kMargin;
        if (labelWidth > buttonWidth)
            buttonWidth = labelWidth;
    }
    const int rowWidth = content.count * buttonWidth + (content.count - 1) * kButtonGap;
    int clientWidth = rowWidth + 2 * kMargin;
    // The title spans the whole window, so the frame is taken off before comparing it with client
    // widths.
    int captionWidth = titleWidth(dc, content.title) - frameWidth;
    if (captionWidth > clientWidth)
        clientWidth = captionWidth;
    SIZE text = textSize(dc, font, content.text, widest - 2 * kMargin, kTextFormat);
    if (text.cx + 2 * kMargin > clientWidth)
        clientWidth = text.cx + 2 * kMargin;
    if (clientWidth > widest)
        clientWidth = widest;
    // Wrapped at the width finally chosen, which a narrower box may have changed.
    text = textSize(dc, font, content.text, clientWidth - 2 * kMargin, kTextFormat);
    ReleaseDC(box, dc);

    int clientHeight = kMargin + text.cy + kMargin + buttonHeight + kMargin;
    int width = clientWidth + frameWidth;
    int height = clientHeight + frameHeight;
    // A box too tall for the area is cut to it. The buttons are placed from the real client height
    // read back below, so they keep their full size and the text control takes the loss.
    if (height > workHeight - 2 * kScreenGap)
        height = workHeight - 2 * kScreenGap;
    SetWindowPos(box, nullptr, work.left + (workWidth - width) / 2, work.top + (workHeight - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(box, &client);
    int buttonsTop = client.bottom - kMargin - buttonHeight;
    // For 32 pixels of text and buttons 22 high the client is 8 + 32 + 8 + 22 + 8 = 78, buttonsTop
    // is 48 and the text gets 48 - 16 = 32. No repaint is asked for, as the box isn't on screen
    // yet.
    MoveWindow(GetDlgItem(box, kTextId), kMargin, kMargin, clientWidth - 2 * kMargin, buttonsTop - 2 * kMargin, FALSE);
    int left = (client.right - rowWidth) / 2;
    for (int i = 0; i < content.count; ++i, left += buttonWidth + kButtonGap)
        MoveWindow(GetDlgItem(box, content.buttons[i].id), left, buttonsTop, buttonWidth, buttonHeight, FALSE);
}

bool hasButton(const BoxContent& content, int id)
{
    for (int i = 0; i < content.count; ++i)
        if (content.buttons[i].id == id)
            return true;
    return false;
}

// As MessageBoxW answers: a button ends the box with its id; OK, or Escape on a box with OK
// only, ends it with IDOK; Escape ends it with IDCANCEL only where there is a Cancel button.
void onCommand(HWND box, const BoxContent& content, int id)
{
    // The box's own buttons come first. Escape arrives as IDCANCEL, so on a Yes/No box it matches
    // neither branch and the box stays open.
    if (hasButton(content, id))
        EndDialog(box, id);
    else if (id == IDOK || (id == IDCANCEL && content.count == 1))
        EndDialog(box, IDOK);
}

INT_PTR CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const BoxContent* content = reinterpret_cast<const BoxContent*>(lParam);
        // Kept for WM_COMMAND, which doesn't carry the content.
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        layOutBox(box, *content);
        HWND chosen = GetDlgItem(box, content->buttons[content->defaultIndex].id);
        SendMessageW(box, DM_SETDEFID, content->buttons[content->defaultIndex].id, 0);
        SetFocus(chosen);
        // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
        // button.
        return FALSE;
    }
    case WM_COMMAND:
        // BN_CLICKED is 0, so the commands made for Enter and Escape pass as well as real clicks.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0)
            onCommand(box, *reinterpret_cast<const BoxContent*>(GetWindowLongPtrW(box, DWLP_USER)), LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int deviceMessageBox(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags)
{
    BoxContent content = contentFor(text, title, flags);
    TemplateWords words = boxTemplate(content);
    HWND root = owner ? rootWindow(owner) : nullptr;
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), words.get(), root, boxProc,
                                             reinterpret_cast<LPARAM>(&content));
    return result > 0 ? static_cast<int>(result) : 0;
}

#endif
