#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/Alert.h"

namespace platform {

class Picture;
class SystemWindow;
class SystemWindowBackend;

// The toolkit: message boxes and ordinary windows (see GtkDesktop.h, whose
// functions these are).
struct ToolkitModule {
    bool (*start)();
    bool (*isUp)();
    void (*pump)();
    bool (*hasOpenWindows)();
    bool (*ownWindowHasFocus)();
    std::vector<unsigned long> (*ownWindowIds)();
    bool (*showAlert)(const Alert::Shown& box, const SystemWindow* parent, int* pressed);
    bool (*beep)();
    bool (*screenSize)(int* width, int* height);
    bool (*grabScreen)(Picture& into);
    std::unique_ptr<SystemWindowBackend> (*makeWindowBackend)(SystemWindow& window);
};

}  // namespace platform
