// The toolkit module's entry point: its table of functions (GTK 3).
#include "platform/desktop/GtkDesktop.h"
#include "platform/desktop/GtkInternal.h"
#include "platform/desktop/SystemWindow.h"
#include "platform/desktop/ToolkitModule.h"
#include "platform/system/DesktopModules.h"

namespace platform::gtk_desktop {

namespace {
// Null until the entry point runs, so Program() must not be called before
// sortomatica_toolkit_module; each later call of the entry point replaces it.
const ToolkitProgram* gProgram = nullptr;
}  // namespace

// Dereferences the stored table with no check.
const ToolkitProgram& Program() {
    return *gProgram;
}

}  // namespace platform::gtk_desktop

// The table is a function-local static built once, so the pointer returned stays valid for the
// process's life. Its initializers are positional and must follow the field order of
// ToolkitModule.
const platform::ToolkitModule* sortomatica_toolkit_module(const platform::ToolkitProgram* program) {
    namespace gtk = platform::gtk_desktop;
    gtk::gProgram = program;
    static const platform::ToolkitModule table{
        &gtk::Start,
        &gtk::IsUp,
        &gtk::Pump,
        &gtk::HasOpenWindows,
        &gtk::OwnWindowHasFocus,
        &gtk::OwnWindowIds,
        &gtk::ShowAlert,
        &gtk::Beep,
        &gtk::ScreenSize,
        &gtk::GrabScreen,
        &gtk::MakeWindowBackend,
    };
    return &table;
}
