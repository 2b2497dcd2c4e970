// Anchors a desktop build to the simulated device's drive, so that the handheld's
// root-relative paths ("\My Documents") resolve on the device and nowhere else.
#pragma once

// Makes the device root (C:\) the current directory; a no-op on the handheld itself.
void anchorToDeviceRoot();
