// Ending the toolkit's own loops (modal boxes, pop-up menus) when a signal
// asks the program to end: they run GLib's main context, which watches the
// signals' pipe once one of them has run.
#include <glib-unix.h>

#include <utility>
#include <vector>

#include "platform/desktop/GtkInternal.h"
#include "platform/video/Window.h"

namespace platform::gtk_desktop {

namespace {

// The loops running now, innermost last, with how each is ended. Never
// destroyed: see TrackedToplevels.
std::vector<std::pair<ModalRun*, std::function<void()>>>& Runs() {
    static auto* runs = new std::vector<std::pair<ModalRun*, std::function<void()>>>();
    return *runs;
}

guint gWatch = 0;

gboolean OnRequest(gint, GIOCondition, gpointer) {
    Program().drainEndRequests();
    // Innermost first; a loop that ends takes itself off the list only once
    // its run returns, after this.
    const auto runs = Runs();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        it->second();
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

ModalRun::ModalRun(std::function<void()> close) {
    if (const int wake = Program().endWakeFd(); gWatch == 0 && wake >= 0) {
        gWatch = g_unix_fd_add(wake, G_IO_IN, OnRequest, nullptr);
    }
    Runs().emplace_back(this, std::move(close));
    if (platform::Window* main = Program().mainWindow()) {
        screenWasAwake_ = main->ScreenKeptAwake();
        main->KeepScreenAwake(false);
    }
}

ModalRun::~ModalRun() {
    auto& runs = Runs();
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        if (it->first == this) {
            runs.erase(it);
            break;
        }
    }
    if (platform::Window* main = Program().mainWindow(); main != nullptr && screenWasAwake_) {
        main->KeepScreenAwake(true);
    }
}

}  // namespace platform::gtk_desktop
