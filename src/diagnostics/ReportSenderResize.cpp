// The report sender's resize with one point of the window kept in place.
#include "diagnostics/ReportSender.h"
#include "platform/base/Numbers.h"

namespace {

// An edge moved by half a difference, back in whole pixels on its own.
int MovedByHalf(int edge, double half) {
    return platform::toInt(edge + half);
}

}  // namespace

ReportSender::ResizeResult ReportSender::ResizeTarget(const platform::WindowFrame& frame, int top,
                                                      int left, int oldWidth, int oldHeight,
                                                      int width, int height, int anchor) {
    const int dw = width - oldWidth;
    const int dh = height - oldHeight;
    const double halfW = dw / 2.0;
    const double halfH = dh / 2.0;
    ResizeResult to{frame, top, left};
    platform::WindowFrame& f = to.frame;
    switch (anchor) {
        case 0:  // top-left corner
            f.bottom += dh;
            f.right += dw;
            break;
        case 1:  // top-right corner
            f.left -= dw;
            f.bottom += dh;
            to.left -= dw;
            break;
        case 2:  // bottom-left corner
            f.top -= dh;
            f.right += dw;
            to.top -= dh;
            break;
        case 3:  // bottom-right corner
            f.top -= dh;
            f.left -= dw;
            to.top -= dh;
            to.left -= dw;
            break;
        case 4:  // middle of the top edge
            f.left = MovedByHalf(f.left, -halfW);
            f.right = MovedByHalf(f.right, halfW);
            f.bottom += dh;
            to.left = MovedByHalf(left, -halfW);
            break;
        case 5:  // middle of the left edge
            f.top = MovedByHalf(f.top, -halfH);
            f.bottom = MovedByHalf(f.bottom, halfH);
            f.right += dw;
            to.top = MovedByHalf(top, -halfH);
            break;
        case 6:  // middle of the bottom edge
            f.top -= dh;
            f.left = MovedByHalf(f.left, -halfW);
            f.right = MovedByHalf(f.right, halfW);
            to.top -= dh;
            to.left = MovedByHalf(left, -halfW);
            break;
        case 7:  // middle of the right edge
            f.top = MovedByHalf(f.top, -halfH);
            f.bottom = MovedByHalf(f.bottom, halfH);
            f.left -= dw;
            to.top = MovedByHalf(top, -halfH);
            to.left -= dw;
            break;
        default:
            // No point named: the frame stays and the size alone changes,
            // the top-left corner kept.
            break;
    }
    return to;
}

void ReportSender::SmoothResize(platform::SystemWindow& w, int width, int height, int anchor) {
    const ResizeResult to =
        ResizeTarget(w.Frame(), w.Top(), w.Left(), w.Width(), w.Height(), width, height, anchor);
    // The desktop has no slide between two frames: the window goes to the
    // new one at once, then takes its exact place and size.
    w.MoveFrame(to.frame);
    w.SetPosition(to.left, to.top);
    w.SetSize(width, height);
}
