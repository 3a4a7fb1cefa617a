// Windows on an X display: the keyboard focus, properties, frames.
#include "platform/desktop/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::x_desktop {

namespace {

// Set by NoteFocusLeft and read and cleared by TakeFocusLeft, so each noted loss of focus is
// reported once.
bool gFocusLeft = false;

// Installed by IgnoredErrors: returning here drops the error instead of letting Xlib's default
// handler end the process.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// A window's property: its type (None where the window has no such
// property) and its 32-bit items, up to the count given.
struct Property {
    Atom type = None;
    std::vector<unsigned long> items;
};
// Reads from offset 0 without deleting, accepting any type; count is in 32-bit units, so 0 asks
// only for the type. A failed request gives an empty Property whose type is None.
Property Read(Display* x, ::Window window, const char* name, long count) {
    Property property;
    int format = 0;
    unsigned long got = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, count, False, AnyPropertyType,
                           &property.type, &format, &got, &after, &data) != Success) {
        return Property{};
    }
    // Items are kept only for format 32; a property of 8- or 16-bit data reports its type but no
    // items.
    if (property.type != None && format == 32 && data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        // got is at most count; whatever remains (after) is not read, so longer properties are cut
        // off.
        property.items.assign(longs, longs + got);
    }
    // Freed whenever Xlib returned data, whatever its format.
    if (data != nullptr) {
        XFree(data);
    }
    return property;
}

// Count 0 fetches no items; the type alone tells whether the property exists.
bool HasProperty(Display* x, ::Window window, const char* name) {
    return Read(x, window, name, 0).type != None;
}

// The first item of a window's property of 32-bit items; false when the
// window has no such property.
bool FirstItem(Display* x, ::Window window, const char* name, unsigned long* value) {
    const std::vector<unsigned long> items = Read(x, window, name, 1).items;
    if (items.empty()) {
        return false;
    }
    *value = items.front();
    return true;
}

// The parent of a window; None for the root or a window that is gone.
::Window ParentOf(Display* x, ::Window window) {
    ::Window root = None;
    ::Window parent = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns 0 when it fails, for instance for a window that no longer exists. The
    // children list is freed because only the parent is wanted.
    if (XQueryTree(x, window, &root, &parent, &children, &count) == 0) {
        return None;
    }
    if (children != nullptr) {
        XFree(children);
    }
    // Returning None for the root ends the upward walks in ClientAround, Within and TopLevelOf.
    return window == root ? None : parent;
}

// The client window that is or holds the window (a window manager marks
// the windows it manages with WM_STATE), or None.
::Window ClientAround(Display* x, ::Window window) {
    const ::Window root = DefaultRootWindow(x);
    // At most 64 steps, so a deep or changing tree cannot keep the walk going. Reaching the root
    // or None gives None.
    for (int depth = 0; depth < 64 && window != None && window != root; ++depth) {
        if (HasProperty(x, window, "WM_STATE")) {
            return window;
        }
        window = ParentOf(x, window);
    }
    return None;
}

// Whether this process made the window: its process number, on this
// machine when the window names one.
bool OfThisProcess(Display* x, ::Window window) {
    unsigned long pid = 0;
    // A window with no _NET_WM_PID, or another process number, is not ours.
    if (!FirstItem(x, window, "_NET_WM_PID", &pid) || pid != static_cast<unsigned long>(getpid())) {
        return false;
    }
    XTextProperty machine{};
    // When the window names no machine, the matching process number alone decides.
    if (XGetWMClientMachine(x, window, &machine) == 0 || machine.value == nullptr) {
        return true;
    }
    char host[256] = {};
    // The buffer is zeroed and one byte is held back, so host stays terminated even if gethostname
    // truncates.
    gethostname(host, sizeof host - 1);
    // Equal only for 8-bit text of exactly the host name's length and bytes. A 3-byte host name
    // against a 9-byte machine name fails on length alone.
    const bool same = machine.format == 8 && std::strlen(host) == machine.nitems &&
                      std::memcmp(host, machine.value, machine.nitems) == 0;
    XFree(machine.value);
    return same;
}

// Whether inner is outer or lies inside it.
bool Within(Display* x, ::Window inner, ::Window outer) {
    const ::Window root = DefaultRootWindow(x);
    // Walks up from inner for at most 64 steps, and stops at None or the root.
    for (int depth = 0; depth < 64 && inner != None; ++depth) {
        if (inner == outer) {
            return true;
        }
        // Checked after the equality, so Within(root, root) is true.
        if (inner == root) {
            return false;
        }
        inner = ParentOf(x, inner);
    }
    return false;
}

}  // namespace

bool WindowManagerRuns(Display* x) {
    unsigned long check = 0;
    unsigned long self = 0;
    // The root names a check window, and that window must name itself in the same property. A root
    // value pointing at a window that no longer carries it fails the second read.
    return FirstItem(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", &check) && check != 0 &&
           FirstItem(x, ::Window(check), "_NET_SUPPORTING_WM_CHECK", &self) && self == check;
}

bool Supports(Display* x, const char* name) {
    // Managers list a few hundred at the most.
    return HoldsAtom(Read(x, DefaultRootWindow(x), "_NET_SUPPORTED", 1024).items,
                     XInternAtom(x, name, False));
}

// The window must be viewable (mapped, its ancestors too). Translating its (0, 0) to the root
// gives the content's top-left in screen pixels; width and height are its own size, without
// border.
bool ContentOnScreen(Display* x, ::Window window, int* left, int* top, int* width, int* height) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    ::Window child = None;
    if (!XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, left, top, &child)) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// Requires exactly four items, in the order left, right, top, bottom. Otherwise sides is left
// untouched and false is returned.
bool FrameSidesFrom(const std::vector<unsigned long>& items, FrameSides* sides) {
    if (items.size() != 4) {
        return false;
    }
    // A 32-bit number each, as the manager wrote it: a negative one is none.
    const auto side = [](unsigned long item) {
        // The low 32 bits are read as signed: 0xFFFFFFFF becomes -1 and clamps to 0, and anything
        // above kMostFrameSide clamps down to it.
        return std::clamp(int(int32_t(uint32_t(item))), 0, kMostFrameSide);
    };
    sides->left = side(items[0]);
    sides->right = side(items[1]);
    sides->top = side(items[2]);
    sides->bottom = side(items[3]);
    return true;
}

bool HoldsAtom(const std::vector<unsigned long>& atoms, unsigned long atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// Only what the manager wrote; when the property is missing or malformed, the sides keep the
// values FrameSides starts with.
FrameSides SaidFrameExtents(Display* x, ::Window window) {
    FrameSides sides;
    FrameSidesFrom(PropertyItems(x, window, "_NET_FRAME_EXTENTS"), &sides);
    return sides;
}

// Falls back to measuring, taking the top-level ancestor as the frame. Each side is the gap
// between the two rectangles: a frame at x 100 and width 820 around content at left 110 and width
// 800 gives left 10 and right 100 + 820 - 910 = 10.
FrameSides FrameExtents(Display* x, ::Window window) {
    FrameSides sides;
    if (FrameSidesFrom(PropertyItems(x, window, "_NET_FRAME_EXTENTS"), &sides)) {
        return sides;
    }
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const ::Window frame = TopLevelOf(x, window);
    XWindowAttributes attributes{};
    // No measurement when the window is its own top level, is not viewable, or the frame's
    // attributes cannot be read.
    if (frame != None && frame != window &&
        ContentOnScreen(x, window, &left, &top, &width, &height) &&
        XGetWindowAttributes(x, frame, &attributes) != 0) {
        // attributes.x and y of a child of the root are root coordinates, so they compare directly
        // with the content's screen position.
        sides.left = left - attributes.x;
        sides.top = top - attributes.y;
        sides.right = attributes.x + attributes.width - (left + width);
        sides.bottom = attributes.y + attributes.height - (top + height);
    }
    return sides;
}

// Looks through at most 64 state atoms.
bool HeldInFullScreen(Display* x, ::Window window) {
    return HoldsAtom(PropertyItems(x, window, "_NET_WM_STATE"),
                     XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
}

// Writes the window's own property. Turning it off deletes the whole property, any other states
// with it; turning it on replaces it with the single full-screen atom.
void WriteFullScreenState(Display* x, ::Window window, bool on) {
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    if (!on) {
        XDeleteProperty(x, window, state);
        return;
    }
    // Held in an unsigned long because Xlib takes format-32 data as longs.
    const unsigned long full = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(x, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&full), 1);
}

void AskFullScreen(Display* x, ::Window window, bool on) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // Add (1) or remove (0) the one state; a request of the application's
    // own (source 1).
    event.xclient.data.l[0] = on ? 1 : 0;
    // The one state to change; l[2] names no second state.
    event.xclient.data.l[1] = long(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    // Sent to the root with the substructure masks, where an EWMH manager listens. The manager
    // carries the request out, so the state may change later or not at all.
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x);
}

// Existing hints are read first so their other fields survive. Fixed sets the minimum and maximum
// both to the given size; unfixed clears just those two flags.
void SetSizeFixed(Display* x, ::Window window, bool fixed, int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    // When the hints cannot be allocated, nothing changes.
    if (hints == nullptr) {
        return;
    }
    long given = 0;
    XGetWMNormalHints(x, window, hints, &given);
    if (fixed) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    } else {
        hints->flags &= ~(PMinSize | PMaxSize);
    }
    XSetWMNormalHints(x, window, hints);
    XFree(hints);
}

void SetDecorated(Display* x, ::Window window, bool decorated) {
    // flags (decorations given), functions, decorations, input mode, status
    const unsigned long hints[5] = {2, 0, decorated ? 1ul : 0ul, 0, 0};
    const Atom atom = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x, window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// True when the server lists DRI3, DRI2 or NV-GLX. The outer loop stops at the first match.
bool OffersDirectRendering(Display* x) {
    int count = 0;
    char** names = XListExtensions(x, &count);
    bool offers = false;
    for (int i = 0; i < count && !offers; ++i) {
        for (const char* wanted : {"DRI3", "DRI2", "NV-GLX"}) {
            offers = offers || std::strcmp(names[i], wanted) == 0;
        }
    }
    if (names != nullptr) {
        XFreeExtensionList(names);
    }
    return offers;
}

// At most 64 items; longer properties are cut off.
std::vector<unsigned long> PropertyItems(Display* x, ::Window window, const char* name) {
    return Read(x, window, name, 64).items;
}

IgnoredErrors::IgnoredErrors(Display* x) : x_(x) {
    // Syncing first makes errors of earlier requests reach the previous handler. The handler is
    // process-wide, not per display.
    XSync(x_, False);
    previous_ = XSetErrorHandler(IgnoreError);
}

IgnoredErrors::~IgnoredErrors() {
    // Syncing before restoring makes the errors of requests made in this scope arrive while they
    // are still ignored.
    XSync(x_, False);
    XSetErrorHandler(previous_);
}

::Window FocusWindow(Display* x) {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    const ::Window root = DefaultRootWindow(x);
    // PointerRoot means the focus follows the pointer, so the root's child under the pointer
    // stands for it; that child is None over the bare root.
    if (focus == PointerRoot) {
        ::Window rootReturn = None;
        ::Window child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(x, root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        focus = child;
    }
    // Focus on the root itself counts as nobody's.
    return focus == root ? None : focus;
}

::Window TopLevelOf(Display* x, ::Window window) {
    const ::Window root = DefaultRootWindow(x);
    // Returns the ancestor whose parent is the root, or the window itself when it is a child of
    // the root. The root, None, a failed parent lookup or more than 64 steps give None.
    for (int depth = 0; depth < 64 && window != None && window != root; ++depth) {
        const ::Window parent = ParentOf(x, window);
        if (parent == root) {
            return window;
        }
        window = parent;
    }
    return None;
}

bool Related(Display* x, ::Window a, ::Window b) {
    // False when either is None; otherwise true when either window lies inside the other.
    return a != None && b != None && (Within(x, a, b) || Within(x, b, a));
}

Holder WhoHasFocus(Display* x, const std::vector<::Window>& ours) {
    // Errors are ignored for the whole query, since windows can disappear while it runs.
    IgnoredErrors ignored(x);
    const ::Window focus = FocusWindow(x);
    if (focus == None) {
        return Holder::Nobody;
    }
    for (const ::Window own : ours) {
        if (Related(x, focus, own)) {
            return Holder::Ours;
        }
    }
    ::Window client = ClientAround(x, focus);
    if (client == None) {
        // With a manager running, focus outside every marked client lies in a window of the
        // manager's own.
        if (WindowManagerRuns(x)) {
            // A window of the window manager's own.
            return Holder::Nobody;
        }
        // Without a manager nothing is marked, so the top-level window stands in.
        client = TopLevelOf(x, focus);
    }
    if (client == None) {
        return Holder::Nobody;
    }
    if (OfThisProcess(x, client)) {
        return Holder::Ours;
    }
    // Checked again for the client, because the focus itself may sit in a frame or sibling rather
    // than inside one of ours.
    for (const ::Window own : ours) {
        if (Related(x, client, own)) {
            return Holder::Ours;
        }
    }
    return Holder::Foreign;
}

::Window FindBox(Display* x, ::Window parent, const char* title) {
    const ::Window root = DefaultRootWindow(x);
    std::vector<::Window> candidates;
    // With a manager, the candidates are its client list (up to 4096); without one, the root's
    // direct children.
    if (WindowManagerRuns(x)) {
        for (const unsigned long client : Read(x, root, "_NET_CLIENT_LIST", 4096).items) {
            candidates.push_back(::Window(client));
        }
    } else {
        ::Window rootReturn = None;
        ::Window parentReturn = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x, root, &rootReturn, &parentReturn, &children, &count) != 0 &&
            children != nullptr) {
            candidates.assign(children, children + count);
            XFree(children);
        }
    }
    for (const ::Window window : candidates) {
        XWindowAttributes attributes{};
        // Skips the parent itself, unreadable or unviewable windows, and override-redirect ones
        // such as menus and tooltips.
        if (window == parent || XGetWindowAttributes(x, window, &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.override_redirect) {
            continue;
        }
        // With a parent given, the first candidate transient for it is the box, whatever its
        // title.
        if (parent != None) {
            ::Window over = None;
            if (XGetTransientForHint(x, window, &over) != 0 && over == parent) {
                return window;
            }
            continue;
        }
        char* name = nullptr;
        const bool titled = XFetchName(x, window, &name) != 0 && name != nullptr &&
                            std::strcmp(name, title) == 0;
        if (name != nullptr) {
            XFree(name);
        }
        // Without a parent, only an exact title match on a window that names no process number
        // counts.
        if (titled && !HasProperty(x, window, "_NET_WM_PID")) {
            return window;
        }
    }
    return None;
}

void Activate(Display* x, ::Window window) {
    if (WindowManagerRuns(x)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        // As a pager asks (source 2): managers that hold back an
        // application's own request to take the focus grant this one.
        event.xclient.data.l[0] = 2;
        // CurrentTime in place of a real user timestamp.
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, DefaultRootWindow(x), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // Without a manager, raises and focuses the window directly; the focus reverts to
        // PointerRoot if the window goes away.
        XRaiseWindow(x, window);
        XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    }
    // Flushed so the request leaves at once rather than waiting in Xlib's output buffer.
    XFlush(x);
}

void NoteFocusLeft() {
    gFocusLeft = true;
}

bool TakeFocusLeft() {
    const bool left = gFocusLeft;
    // Cleared on reading, so a second call without a new note gives false.
    gFocusLeft = false;
    return left;
}

}  // namespace platform::x_desktop
