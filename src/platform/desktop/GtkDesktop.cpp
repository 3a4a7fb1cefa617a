// The toolkit (GTK 3): starting it, pumping it, keeping track of our own
// toplevels and their keyboard focus, and the message boxes.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/base/Text.h"
#include "platform/desktop/GtkInternal.h"
#include "platform/video/Window.h"

namespace platform::gtk_desktop {

namespace {

// 0 not tried yet, 1 up, -1 cannot open a display.
int gState = 0;
// A toplevel of ours gained or lost the focus since the last pump.
bool gFocusChanged = false;

// One toplevel of ours.
struct Tracked {
    GtkWidget* widget = nullptr;
    const SystemWindow* owner = nullptr;
    // Where the keyboard focus was when the toplevel took it.
    ::Window previousFocus = None;
};
// Never destroyed: toolkit windows may still go while the program ends.
std::vector<Tracked>& TrackedToplevels() {
    static auto* toplevels = new std::vector<Tracked>();
    return *toplevels;
}

Tracked* Find(GtkWidget* widget) {
    for (Tracked& t : TrackedToplevels()) {
        if (t.widget == widget) {
            return &t;
        }
    }
    return nullptr;
}

// Our windows' controls are laid out at the sizes of the game's forms: a
// push button is 20 pixels high, an edit field 22. The theme's larger
// minimums and paddings would push the controls out of their places.
const char* const kFormStyle = R"(
.sortomatica-form button { min-height: 0; min-width: 0; padding: 0 8px; }
.sortomatica-form entry { min-height: 0; padding: 0 4px; }
.sortomatica-form spinner { min-height: 0; min-width: 0; }
)";

void InstallFormStyle() {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kFormStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

Display* XDisplayOrNull() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return nullptr;
    }
    return GDK_DISPLAY_XDISPLAY(display);
}

::Window XidOf(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    return window != nullptr && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : None;
}

::Window FocusWindow(Display* x) {
    return Program().focusWindow(x);
}

bool Related(Display* x, ::Window a, ::Window b) {
    return Program().related(x, a, b);
}

// Whether the keyboard focus is in one of our toolkit toplevels.
bool FocusInOurToplevel() {
    Display* x = XDisplayOrNull();
    if (x == nullptr) {
        // Without X we can only ask our own windows.
        for (const Tracked& t : TrackedToplevels()) {
            if (GTK_IS_WINDOW(t.widget) && gtk_window_is_active(GTK_WINDOW(t.widget))) {
                return true;
            }
        }
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    const ::Window focus = FocusWindow(x);
    bool ours = false;
    for (const Tracked& t : TrackedToplevels()) {
        ours = ours || Related(x, focus, XidOf(t.widget));
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return ours;
}

platform::Window* MainWindow() {
    return Program().mainWindow();
}

// Whether a window manager looks after the focus (one that activates
// windows on request does).
bool WindowManagerRuns() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen == nullptr || !GDK_IS_X11_SCREEN(screen) ||
           gdk_x11_screen_supports_net_wm_hint(screen,
                                               gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

bool Viewable(Display* x, ::Window window) {
    XWindowAttributes attributes{};
    return window != None && XGetWindowAttributes(x, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Where no window manager hands the focus on, a toplevel that goes away
// hands it back itself: to where it was before, else to the main window,
// else to whatever lies under the pointer.
void HandFocusBack(::Window previous) {
    Display* x = XDisplayOrNull();
    if (x == nullptr) {
        return;
    }
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    ::Window target = previous;
    if (target != PointerRoot && !Viewable(x, target)) {
        platform::Window* main = MainWindow();
        const ::Window mainXid = main != nullptr ? ::Window(main->NativeHandle()) : None;
        target = Viewable(x, mainXid) ? mainXid : PointerRoot;
    }
    XSetInputFocus(x, target, RevertToPointerRoot, CurrentTime);
    XFlush(x);
    gdk_x11_display_error_trap_pop_ignored(display);
}

// Takes the toplevel off the screen by `remove`; the focus goes back where
// it came from when the toplevel held it and no window manager is there.
void Remove(GtkWidget* toplevel, void (*remove)(GtkWidget*)) {
    Display* x = XDisplayOrNull();
    bool heldFocus = false;
    ::Window previous = None;
    if (x != nullptr && !WindowManagerRuns() && gtk_widget_get_mapped(toplevel)) {
        GdkDisplay* display = gdk_display_get_default();
        gdk_x11_display_error_trap_push(display);
        heldFocus = Related(x, FocusWindow(x), XidOf(toplevel));
        gdk_x11_display_error_trap_pop_ignored(display);
        if (const Tracked* t = Find(toplevel)) {
            previous = t->previousFocus;
        }
    }
    remove(toplevel);
    if (heldFocus) {
        HandFocusBack(previous);
    }
    gFocusChanged = true;
}

// Puts a toplevel that is about to be shown in the middle of the main
// window, as the toolkit centres a window over its parent: its content's
// middle on the main window's content's middle, its frame taken to be as
// wide as the main window's (the same window manager draws both).
void CentreOverMainWindow(GtkWidget* widget, Display* x, ::Window mainXid) {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    if (!Program().contentOnScreen(x, mainXid, &left, &top, &width, &height)) {
        return;
    }
    int frameLeft = 0;
    int frameTop = 0;
    Program().frameOffset(x, mainXid, &frameLeft, &frameTop);
    GtkWindow* window = GTK_WINDOW(widget);
    // Its size as it will open: the size it was given, else what its
    // content asks for.
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    int ownWidth = 0;
    int ownHeight = 0;
    gtk_window_get_default_size(window, &ownWidth, &ownHeight);
    ownWidth = ownWidth > 0 ? ownWidth : natural.width;
    ownHeight = ownHeight > 0 ? ownHeight : natural.height;
    gtk_window_set_position(window, GTK_WIN_POS_NONE);
    gtk_window_move(window, left + (width - ownWidth) / 2 - frameLeft,
                    top + (height - ownHeight) / 2 - frameTop);
}

// Our toplevels stand over the main window: the window manager keeps them
// in front of it, counts them as the game's own and gives the focus back
// to the main window when they go; they open in the middle of it unless the
// program placed them. One that stands over another toplevel of ours (the
// toolkit's own parent) keeps that one, and opens in the middle of it.
void OnRealized(GtkWidget* widget, gpointer) {
    platform::Window* main = MainWindow();
    const ::Window mainXid = main != nullptr ? ::Window(main->NativeHandle()) : None;
    Display* x = XDisplayOrNull();
    const ::Window own = XidOf(widget);
    if (gtk_window_get_transient_for(GTK_WINDOW(widget)) != nullptr) {
        gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER_ON_PARENT);
        return;
    }
    if (x == nullptr || mainXid == None || own == None) {
        return;
    }
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    XSetTransientForHint(x, own, mainXid);
    const Tracked* tracked = Find(widget);
    if (tracked == nullptr || tracked->owner == nullptr || !tracked->owner->Placed()) {
        CentreOverMainWindow(widget, x, mainXid);
    }
    gdk_x11_display_error_trap_pop_ignored(display);
}

// Raises a toplevel of ours and gives it the focus.
void Present(GtkWidget* toplevel) {
    GdkWindow* window = gtk_widget_get_window(toplevel);
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) {
        gtk_window_present_with_time(GTK_WINDOW(toplevel), gdk_x11_get_server_time(window));
    } else {
        gtk_window_present(GTK_WINDOW(toplevel));
    }
}

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer) {
    Tracked* tracked = Find(widget);
    Display* x = XDisplayOrNull();
    if (tracked != nullptr && x != nullptr) {
        GdkDisplay* display = gdk_display_get_default();
        gdk_x11_display_error_trap_push(display);
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        // The focus may be on another program's window that is going away.
        const bool ours = Related(x, focus, XidOf(widget));
        gdk_x11_display_error_trap_pop_ignored(display);
        if (!ours) {
            tracked->previousFocus = focus;
        }
    }
    // Presented only now that it is on the screen: a window that is not
    // mapped cannot take the focus, and without a window manager nobody
    // else gives it.
    Present(widget);
    return FALSE;
}

gboolean OnFocusChange(GtkWidget*, GdkEvent*, gpointer) {
    gFocusChanged = true;
    return FALSE;
}

// Whether the keyboard focus is on the main window, or on nothing: neither
// can take a key while a box of ours waits for its answer.
bool FocusOnMainWindow() {
    Display* x = XDisplayOrNull();
    platform::Window* main = MainWindow();
    if (x == nullptr || main == nullptr) {
        return false;
    }
    const ::Window mainXid = ::Window(main->NativeHandle());
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    const ::Window focus = FocusWindow(x);
    const bool onMain =
        focus == None || focus == PointerRoot || (mainXid != None && Related(x, focus, mainXid));
    gdk_x11_display_error_trap_pop_ignored(display);
    return onMain;
}

// After a box lost the focus: how often, and how many times, it looks
// whether the focus went to the main window. A manager may move the focus
// in more than one step (i3 making the main window full screen focuses it
// after the box has heard of its loss).
constexpr guint kFocusLookMs = 100;
constexpr int kFocusLooks = 15;

struct FocusLooks {
    GtkWidget* box;
    int left;
};

gboolean LookAtFocus(gpointer data) {
    auto* looks = static_cast<FocusLooks*>(data);
    if (!gtk_widget_get_mapped(looks->box) || gtk_window_is_active(GTK_WINDOW(looks->box))) {
        return G_SOURCE_REMOVE;
    }
    if (FocusOnMainWindow()) {
        Present(looks->box);
        return G_SOURCE_REMOVE;
    }
    return --looks->left > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void EndFocusLooks(gpointer data) {
    auto* looks = static_cast<FocusLooks*>(data);
    g_object_unref(looks->box);
    delete looks;
}

// A message box lost the focus while it waits. Where the main window took
// back a switch of full screen that the desktop made meanwhile (see
// Window::HoldDesktopRequest), or the focus went to the main window (a
// click on it, a manager that focuses the window it switched), the box
// takes the focus again; another program's window keeps it.
gboolean OnBoxFocusLost(GtkWidget* box, GdkEvent*, gpointer) {
    platform::Window* main = MainWindow();
    const bool held = main != nullptr && main->HoldDesktopRequest();
    if (held || FocusOnMainWindow()) {
        Present(box);
        return FALSE;
    }
    g_timeout_add_full(G_PRIORITY_DEFAULT, kFocusLookMs, LookAtFocus,
                       new FocusLooks{GTK_WIDGET(g_object_ref(box)), kFocusLooks},
                       EndFocusLooks);
    return FALSE;
}

void OnDestroyed(GtkWidget* widget, gpointer) {
    auto& toplevels = TrackedToplevels();
    toplevels.erase(std::remove_if(toplevels.begin(), toplevels.end(),
                                   [widget](const Tracked& t) { return t.widget == widget; }),
                    toplevels.end());
}

// Tells the main window about the focus of our toplevels: the focus moving
// into one of them keeps (or makes) the application active; the focus
// leaving them for a place not yet known is for the main window to follow
// until it settles (on a window of another program, the application goes
// to the back).
void TellMainWindowAboutFocus() {
    platform::Window* main = MainWindow();
    if (main == nullptr || main->Listener() == nullptr) {
        return;
    }
    if (FocusInOurToplevel()) {
        Deliver([main] {
            if (main->Listener() != nullptr) {
                main->Listener()->Activate();
            }
        });
    } else {
        Program().noteFocusLeft();
    }
}

const char* IconName(AlertIcon icon) {
    switch (icon) {
        case AlertIcon::Caution:
            return "dialog-warning";
        case AlertIcon::Question:
            return "dialog-question";
        case AlertIcon::Note:
            break;
    }
    return "dialog-information";
}

}  // namespace

bool Start() {
    if (gState != 0) {
        return gState > 0;
    }
    // The game's texts and numbers keep the "C" rules; the toolkit must not
    // switch the process to the user's locale.
    gtk_disable_setlocale();
    if (g_get_prgname() == nullptr) {
        g_set_prgname("sortomatica");
    }
    // On the same display system as the main window (SDL's X11 first).
    gdk_set_allowed_backends("x11,*");
    gState = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    if (gState > 0) {
        // The class of the main window (see Window::CreateSdl): desktops and
        // task lists take all of the game's windows for one program's. Set
        // once the toolkit is up, which would put its own in place.
        gdk_set_program_class("sortomatica");
        InstallFormStyle();
    }
    return gState > 0;
}

bool IsUp() {
    return gState > 0;
}

void Pump() {
    if (gState <= 0) {
        return;
    }
    // Bounded: a source that is always ready must not hold the loop.
    for (int i = 0; i < 1000 && gtk_events_pending(); ++i) {
        gtk_main_iteration_do(FALSE);
    }
    if (gFocusChanged) {
        gFocusChanged = false;
        TellMainWindowAboutFocus();
    }
}

bool HasOpenWindows() {
    return gState > 0 && !TrackedToplevels().empty();
}

bool OwnWindowHasFocus() {
    return gState > 0 && !TrackedToplevels().empty() && FocusInOurToplevel();
}

std::vector<unsigned long> OwnWindowIds() {
    std::vector<unsigned long> ids;
    if (gState > 0) {
        for (const Tracked& t : TrackedToplevels()) {
            if (const ::Window xid = XidOf(t.widget); xid != None) {
                ids.push_back(xid);
            }
        }
    }
    return ids;
}

void Track(GtkWidget* toplevel, const SystemWindow* owner) {
    TrackedToplevels().push_back(Tracked{toplevel, owner, None});
    gtk_widget_add_events(toplevel, GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(toplevel, "realize", G_CALLBACK(OnRealized), nullptr);
    g_signal_connect(toplevel, "map-event", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect(toplevel, "focus-in-event", G_CALLBACK(OnFocusChange), nullptr);
    g_signal_connect(toplevel, "focus-out-event", G_CALLBACK(OnFocusChange), nullptr);
    g_signal_connect(toplevel, "destroy", G_CALLBACK(OnDestroyed), nullptr);
}

void Dismiss(GtkWidget* toplevel) {
    Remove(toplevel, gtk_widget_destroy);
}

void HideKeepingFocus(GtkWidget* toplevel) {
    Remove(toplevel, gtk_widget_hide);
}

GtkWindow* ToplevelOf(const SystemWindow* owner) {
    for (const Tracked& t : TrackedToplevels()) {
        if (owner != nullptr && t.owner == owner && GTK_IS_WINDOW(t.widget)) {
            return GTK_WINDOW(t.widget);
        }
    }
    return nullptr;
}

void Deliver(const std::function<void()>& action) {
    Program().deliver(action);
}

void SetFont(GtkWidget* widget, const FontFace& face) {
    std::string family;
    for (const char c : face.family) {
        if (c != '"' && c != '\\') {
            family += c;
        }
    }
    char size[32];
    std::snprintf(size, sizeof size, "%.2fpx", face.pixels > 0 ? face.pixels : 13.0);
    const std::string css = "* { font-family: \"" + family + "\"; font-size: " + size + "; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

double MeasureText(const std::string& text, const FontFace& face) {
    PangoContext* context = gdk_pango_context_get();
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_absolute_size(description,
                                             (face.pixels > 0 ? face.pixels : 13.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    return double(logical.width) / PANGO_SCALE;
}

bool ShowAlert(const Alert::Shown& box, const SystemWindow* owner, int* pressed) {
    if (!Start()) {
        return false;
    }
    // The program is ending: the box is not shown, and counts as closed.
    if (Program().endRequested()) {
        *pressed = box.cancelButton >= 0 ? box.cancelButton : box.defaultButton;
        return true;
    }
    const int count = int(box.buttons.size());
    GtkWindow* parent = ToplevelOf(owner);
    const GtkMessageType type = box.icon == AlertIcon::Caution    ? GTK_MESSAGE_WARNING
                                : box.icon == AlertIcon::Question ? GTK_MESSAGE_QUESTION
                                                                  : GTK_MESSAGE_INFO;
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                               "%s", WithLineFeeds(box.message).c_str());
    if (!box.detail.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                 WithLineFeeds(box.detail).c_str());
    }
    gtk_window_set_title(GTK_WINDOW(dialog), box.title.c_str());
    // The theme no longer shows a message type's icon by itself.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* image = gtk_image_new_from_icon_name(IconName(box.icon), GTK_ICON_SIZE_DIALOG);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);
    // From left to right: the other buttons, the cancel button, the default.
    for (int i = 0; i < count; ++i) {
        if (i != box.defaultButton && i != box.cancelButton) {
            gtk_dialog_add_button(GTK_DIALOG(dialog), box.buttons[size_t(i)].c_str(), i);
        }
    }
    if (box.cancelButton >= 0 && box.cancelButton < count &&
        box.cancelButton != box.defaultButton) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), box.buttons[size_t(box.cancelButton)].c_str(),
                              box.cancelButton);
    }
    if (box.defaultButton >= 0 && box.defaultButton < count) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), box.buttons[size_t(box.defaultButton)].c_str(),
                              box.defaultButton);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), box.defaultButton);
    }
    // In the middle of the main window, or of the parent (see OnRealized);
    // of the screen before the main window is there.
    if (parent == nullptr) {
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    }
    Track(dialog);
    g_signal_connect(dialog, "focus-out-event", G_CALLBACK(OnBoxFocusLost), nullptr);
    int response = GTK_RESPONSE_DELETE_EVENT;
    {
        // Closed as by its close box when the program is asked to end.
        const ModalRun run(
            [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT); });
        response = gtk_dialog_run(GTK_DIALOG(dialog));
    }
    Dismiss(dialog);
    // Let the box go from the screen before the answer is carried out.
    for (int i = 0; i < 100 && gtk_events_pending(); ++i) {
        gtk_main_iteration_do(FALSE);
    }
    if (response >= 0 && response < count) {
        *pressed = response;
    } else {
        *pressed = box.cancelButton >= 0 ? box.cancelButton : box.defaultButton;
    }
    return true;
}

bool ScreenSize(int* width, int* height) {
    if (!Start()) {
        return false;
    }
    GdkWindow* root = gdk_get_default_root_window();
    *width = gdk_window_get_width(root);
    *height = gdk_window_get_height(root);
    return true;
}

bool GrabScreen(uint32_t* pixels, int pixelsWidth, int pixelsHeight) {
    if (!Start()) {
        return false;
    }
    const int width = std::min(pixelsWidth, gdk_window_get_width(gdk_get_default_root_window()));
    const int height = std::min(pixelsHeight, gdk_window_get_height(gdk_get_default_root_window()));
    if (width <= 0 || height <= 0) {
        return false;
    }
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, width, height);
    if (shot == nullptr) {
        return false;
    }
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* bytes = gdk_pixbuf_read_pixels(shot);
    const bool usable = gdk_pixbuf_get_colorspace(shot) == GDK_COLORSPACE_RGB &&
                        gdk_pixbuf_get_bits_per_sample(shot) == 8 && channels >= 3 &&
                        gdk_pixbuf_get_width(shot) == width &&
                        gdk_pixbuf_get_height(shot) == height;
    if (usable) {
        for (int y = 0; y < height; ++y) {
            const guchar* row = bytes + std::ptrdiff_t(y) * stride;
            uint32_t* out = pixels + std::ptrdiff_t(y) * pixelsWidth;
            for (int x = 0; x < width; ++x) {
                const guchar* p = row + std::ptrdiff_t(x) * channels;
                out[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
            }
        }
    }
    g_object_unref(shot);
    return usable;
}

bool Beep() {
    if (!Start()) {
        return false;
    }
    gdk_display_beep(gdk_display_get_default());
    return true;
}

}  // namespace platform::gtk_desktop
