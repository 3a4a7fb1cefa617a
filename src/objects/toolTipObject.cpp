#include "objects/toolTipObject.h"

#include "objects/PlantHost.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

namespace {
// The panel: a 2-pixel black rim around a white field with 8 x 8 corners,
// the text 4 pixels in, at most 200 pixels wide (the text then wraps at
// 190), an 8-pixel shadow band under it, 10 pixels from the window's edges.
constexpr int32_t kMargin = 8;
constexpr int32_t kMaxWidth = 200;
constexpr int32_t kWrapWidth = 190;
constexpr int32_t kShadow = 8;
constexpr int32_t kCorner = 8;
constexpr int32_t kToolTipEdge = 10;
// The bar the panel collapses to.
constexpr int32_t kBarHeight = 8;
// Mask levels: the panel lets a quarter of the plant through, the shadow half.
constexpr uint32_t kPanelMask = 0x404040;
constexpr uint32_t kShadowMask = 0x808080;
constexpr uint32_t kToolTipBlack = 0x000000;
constexpr uint32_t kToolTipWhite = 0xFFFFFF;
// How long each stage lasts, in milliseconds.
constexpr double kShownTime = 4000;
constexpr double kCollapseTime = 250;
}  // namespace

void toolTipObject::Display(const std::string& text, int32_t x, int32_t y) {
    const bitMapTextEnginev2& font =
        platform::NotNil(SharedGameFunctions::mainTextSmall, "the hint bubble has no font");
    platform::PicturePtr scratch = platform::NewPicture(10, 10);
    platform::Graphics measure = scratch->GetGraphics();
    int32_t w = font.StringWidth(measure, text) + kMargin;
    int32_t h = 0;
    // A text that fits is drawn as the one line it was measured as: wrapped
    // at its own width, the font's look-ahead would push its last word out
    // of the panel.
    int32_t drawWrap = NoWrap;
    if (w > kMaxWidth) {
        w = kMaxWidth;
        h = font.StringHeight(measure, text, kWrapWidth) + kMargin;
        drawWrap = w - kMargin;
    } else {
        h = font.TextHeight() + kMargin;
    }

    toolTipImage = platform::NewPicture(w, h + kShadow);
    platform::Graphics colour = toolTipImage->GetGraphics();
    colour.ForeColor = kToolTipBlack;
    colour.FillRect(0, 0, toolTipImage->Width(), toolTipImage->Height());
    colour.ForeColor = kToolTipWhite;
    colour.FillRoundRect(2, 2, w - 4, h - 4, kCorner, kCorner);
    font.DrawString(colour, text, 4, 4 + font.TextAscent(), drawWrap, 0);
    platform::Graphics mask = toolTipImage->MaskGraphics();
    mask.ForeColor = kToolTipWhite;
    mask.FillRect(0, 0, toolTipImage->Width(), toolTipImage->Height());
    mask.ForeColor = kShadowMask;
    mask.FillRoundRect(0, kShadow, w, h, kCorner, kCorner);
    mask.ForeColor = kPanelMask;
    mask.FillRoundRect(0, 0, w, h, kCorner, kCorner);

    stage = 0;
    timerCount = 0;
    HeightAdjustor = (toolTipImage->Height() - kShadow) / kCollapseTime;
    WidthAdjustor = toolTipImage->Width() / kCollapseTime;

    Left = platform::toInt(x - w / 2.0);
    Width = w;
    Height = h;
    Top = y - h;
    if (Left < kToolTipEdge) {
        Left = kToolTipEdge;
    }
    if (Top < kToolTipEdge) {
        Top = kToolTipEdge;
    }
    if (Left + w > WindowWidth() - kToolTipEdge) {
        Left = WindowWidth() - (w + kToolTipEdge);
    }
    if (Top + h > WindowHeight() - kToolTipEdge) {
        Top = WindowHeight() - (h + kToolTipEdge);
    }
}

void toolTipObject::handleTimerUpdate(double ms) {
    timerCount += ms;
    if (stage == 0) {
        if (timerCount > kShownTime) {
            stage = 1;
            timerCount = 0;
        }
    } else if (stage == 1) {
        if (timerCount > kCollapseTime) {
            stage = 2;
            timerCount = 0;
        }
    } else if (stage == 2) {
        if (timerCount > kCollapseTime) {
            stage = 3;
            Plant().Remove(this);
            timerCount = 0;
        }
    }
}

void toolTipObject::handleDrawforeground(platform::Graphics& g) {
    if (!toolTipImage) {
        return;
    }
    const platform::Picture& picture = *toolTipImage;
    if (stage == 0) {
        g.DrawPicture(picture, Left, Top);
    } else if (stage == 1) {
        const int32_t h = platform::toInt(picture.Height() - timerCount * HeightAdjustor);
        g.DrawPicture(picture, Left, platform::toInt(CenterY() - h / 2.0), Width, h);
    } else if (stage == 2) {
        const int32_t w = platform::toInt(picture.Width() - timerCount * WidthAdjustor);
        g.DrawPicture(picture, platform::toInt(CenterX() - w / 2.0), CenterY() - kBarHeight / 2, w,
                      kBarHeight);
    }
}
