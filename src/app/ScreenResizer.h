#pragma once

// Display capture for full-screen play. For now the display is never
// captured, so there is never anything to release.
class ScreenResizer {
public:
    bool capturedScreens = false;
    void releaseScreen() { capturedScreens = false; }
};
