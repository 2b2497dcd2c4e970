// A picture control shows either a bitmap it loaded itself from the page's template or one
// of the page's own. The platform deletes neither when the control goes, so the page does:
// a replaced template bitmap at once, everything else when the page is destroyed.
#include "ui/page_pictures.h"

#include <cwchar>

namespace {

bool isOwned(HBITMAP picture, const HBITMAP* owned, int ownedCount)
{
    for (int i = 0; i < ownedCount; ++i)
        if (owned[i] == picture)
            return true;
    return false;
}

void deleteUnowned(HGDIOBJ previous, const HBITMAP* owned, int ownedCount)
{
    HBITMAP picture = static_cast<HBITMAP>(previous);
    if (picture && !isOwned(picture, owned, ownedCount))
        DeleteObject(picture);
}

bool isPictureControl(HWND control)
{
    wchar_t className[16];
    if (!GetClassNameW(control, className, 16) || _wcsicmp(className, L"Static") != 0)
        return false;
    return (GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

}  // namespace

void loadPagePictures(HINSTANCE instance, HBITMAP (&pictures)[kPagePictureCount])
{
    for (int i = 0; i < kPagePictureCount; ++i)
        pictures[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_FIRST_PAGE_PICTURE + i));
}

void showPicture(HWND page, int controlId, HBITMAP picture, const HBITMAP* owned, int ownedCount)
{
    HWND control = GetDlgItem(page, controlId);
    if (!control)
        return;
    LRESULT previous = SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    deleteUnowned(reinterpret_cast<HGDIOBJ>(previous), owned, ownedCount);
    InvalidateRect(control, nullptr, TRUE);
}

void detachPictures(HWND page, const HBITMAP* owned, int ownedCount)
{
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!isPictureControl(child))
            continue;
        LRESULT previous = SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, 0);
        deleteUnowned(reinterpret_cast<HGDIOBJ>(previous), owned, ownedCount);
    }
}

void deletePictures(HBITMAP* pictures, int count)
{
    for (int i = 0; i < count; ++i) {
        if (pictures[i])
            DeleteObject(pictures[i]);
        pictures[i] = nullptr;
    }
}
