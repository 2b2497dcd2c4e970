// The pages' pictures: their own copies of the button and pad bitmaps, showing a picture in a
// picture control, and releasing every picture when a page goes.
#pragma once
#include <windows.h>

#include "res/resource.h"

constexpr int kPagePictureCount = IDB_PAGE_PICTURE_COUNT;

// Loads bitmaps 109-124 in resource order; one that cannot be loaded stays null.
void loadPagePictures(HINSTANCE instance, HBITMAP (&pictures)[kPagePictureCount]);

// Shows a picture in a picture control and repaints it. The picture shown before is deleted
// when it is none of the page's own (the control loaded it from the template then).
void showPicture(HWND page, int controlId, HBITMAP picture, const HBITMAP* owned, int ownedCount);

// Takes the pictures off all of the page's picture controls and deletes those that the
// controls loaded from the template; the page's own pictures are left to the caller.
void detachPictures(HWND page, const HBITMAP* owned, int ownedCount);

// Deletes pictures and clears their handles; null handles are skipped.
void deletePictures(HBITMAP* pictures, int count);
