// The Buttons page's state, and the pictures it owns.
#include "ui/buttons_page_state.h"

ButtonsPageState buttonsPageState;

void collectOwnedPictures(HBITMAP (&owned)[kOwnedPictureCount])
{
    for (int i = 0; i < kPagePictureCount; ++i)
        owned[i] = buttonsPageState.pictures[i];
    owned[kPagePictureCount] = buttonsPageState.markerClean;
    owned[kPagePictureCount + 1] = buttonsPageState.markerPending;
}
