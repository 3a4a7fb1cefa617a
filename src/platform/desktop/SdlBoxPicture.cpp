#include "platform/desktop/SdlBoxPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/XDesktop.h"
#include "platform/video/FrameScaler.h"

namespace platform {

struct SdlBoxPicture::State {
    Window::HeldPicture picture;
    // The connection the window's changes are watched on (and the drawing
    // context made there), once the first look had one.
    Display* x = nullptr;
    GC gc = nullptr;
    // The picture is due on the window: at the first look, and after a
    // change of its size or an exposure.
    bool due = true;
    // The window's pixels are of a form other than the picture's.
    bool unsuited = false;
    FrameScaler scaler;
    // The window's whole content, drawn here first.
    std::vector<uint32_t> drawn;
};

SdlBoxPicture::SdlBoxPicture(const Window::HeldPicture& picture)
    : state_(std::make_unique<State>()) {
    state_->picture = picture;
}

SdlBoxPicture::~SdlBoxPicture() {
    if (state_->gc != nullptr) {
        XFreeGC(state_->x, state_->gc);
    }
}

namespace {

// Whether the window's pixels are 0x00RRGGBB words, as the picture's (a
// window of depth 32 would take the unused byte for its transparency).
bool TakesPicture(const XWindowAttributes& window) {
    const Visual* v = window.visual;
    return window.depth == 24 && v != nullptr && v->red_mask == 0xff0000 &&
           v->green_mask == 0x00ff00 && v->blue_mask == 0x0000ff;
}

}  // namespace

void SdlBoxPicture::Look(Display* x, unsigned long window) {
    State& s = *state_;
    if (x == nullptr || window == None || s.picture.pixels == nullptr || s.unsuited) {
        return;
    }
    if (s.x == nullptr) {
        s.x = x;
        // Beside SDL's own choice of events on its connection: the window
        // tells each connection what it chose.
        XSelectInput(x, window, StructureNotifyMask | ExposureMask);
        s.gc = XCreateGC(x, window, 0, nullptr);
    }
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        s.due = s.due || (event.type == ConfigureNotify && event.xconfigure.window == window) ||
                (event.type == Expose && event.xexpose.window == window);
    }
    if (!s.due) {
        return;
    }
    s.due = false;
    x_desktop::IgnoredErrors ignored(x);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.width < 1 ||
        attributes.height < 1) {
        return;
    }
    if (!TakesPicture(attributes)) {
        s.unsuited = true;
        return;
    }
    const int width = attributes.width;
    const int height = attributes.height;
    const Window::HeldPicture& picture = s.picture;
    s.drawn.assign(size_t(width) * size_t(height), 0);
    const FrameScaler::Rect box = FrameScaler::Letterbox(picture.width, picture.height, width, height);
    if (box.w > 0 && box.h > 0) {
        s.scaler.SetSizes(picture.width, picture.height, box.w, box.h);
        s.scaler.Scale(picture.pixels, size_t(picture.width),
                       s.drawn.data() + size_t(box.y) * size_t(width) + size_t(box.x),
                       size_t(width), FrameScaler::Rect{0, 0, box.w, box.h});
    }
    XImage* image = XCreateImage(x, attributes.visual, unsigned(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(s.drawn.data()), unsigned(width),
                                 unsigned(height), 32, width * 4);
    if (image == nullptr) {
        return;
    }
    // The words as this processor holds them: Xlib turns them round for a
    // server of the other order.
    const uint32_t one = 1;
    image->byte_order = *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
    XPutImage(x, window, s.gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    // The pixels are ours.
    image->data = nullptr;
    XDestroyImage(image);
}

}  // namespace platform
