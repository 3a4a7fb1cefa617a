/*
 * Implements the base of the screen controllers. Input and timer calls go straight to the
 * handle... hooks, and the rest manages the two layers. createBackground makes the static and
 * cache layers. UpdateBackground repaints the cache from the static layer plus the controller's
 * semi-static drawing. UpdateForeground composes the cache into a frame, then draws the dynamic
 * content and any overlay. When copyChangesOnly allows it, composeCache copies only the regions
 * that may differ, using damage tracked on frame and cache, and a FrameRecorder whose Begin is
 * closed by Finish or Interrupt.
 */
#include "screens/GameHandlerClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "diagnostics/ErrorReporter.h"
#include "platform/base/RuntimeException.h"
#include "platform/system/DebugLog.h"
#include "platform/video/DisplayCapture.h"

namespace {
// Every layer and screenshot is made at this fixed logical size.
constexpr int kHandlerScreenWidth = 800;
constexpr int kHandlerScreenHeight = 600;
}  // namespace

void GameHandlerClass::Paint(platform::Graphics& g) {
    handleUpdateForeground(g);
}

bool GameHandlerClass::KeyDown(const std::string& key) {
    return handleKeyDown(key);
}

bool GameHandlerClass::MouseDown(int x, int y) {
    return handleMouseDown(x, y);
}

void GameHandlerClass::MouseMove(int x, int y) {
    handleMouseMove(x, y);
}

void GameHandlerClass::MouseUp(int x, int y) {
    handleMouseUp(x, y);
}

void GameHandlerClass::MouseDrag(int x, int y) {
    handleMouseDrag(x, y);
}

void GameHandlerClass::TimerUpdate(double ms) {
    handleTimerUpdate(ms);
}

void GameHandlerClass::UpdateBackground() {
    // The cache is created on first use and repainted in place afterwards.
    if (!BackgroundCache) {
        platform::DebugLog::Write("Creating BackGroundCache");
        BackgroundCache = platform::NewPicture(kHandlerScreenWidth, kHandlerScreenHeight);
    }
    platform::Graphics g = BackgroundCache->GetGraphics();
    if (backgroundImage) {
        // The static layer goes down first so the controller's semi-static drawing lands on top.
        // Without one, the cache keeps what it held.
        g.DrawPicture(*backgroundImage, 0, 0);
    }
    handleUpdateBackground(g);
}

void GameHandlerClass::UpdateForeground(platform::Graphics& g, FrameOverlay* over) {
    // A screen that gave its cache away draws it anew from its static layer.
    if (!BackgroundCache && backgroundImage) {
        drawCacheAnew();
    }
    if (BackgroundCache) {
        composeCache(g);
    }
    // A recording is active only when composeCache began one for this frame. Otherwise the
    // controller simply draws.
    if (!recorder_.Recording()) {
        handleUpdateForeground(g);
        if (over) {
            over->DrawOver(g);
        }
        return;
    }
    // A throw from the controller or the overlay interrupts the recording and propagates. Finish
    // runs only after both have drawn.
    try {
        handleUpdateForeground(g);
        if (over) {
            over->DrawOver(g);
        }
    } catch (...) {
        recorder_.Interrupt();
        throw;
    }
    recorder_.Finish();
}

void GameHandlerClass::drawCacheAnew() {
    BackgroundCache = platform::NewPicture(kHandlerScreenWidth, kHandlerScreenHeight);
    UpdateBackground();
}

void GameHandlerClass::composeCache(platform::Graphics& g) {
    platform::Picture& frame = g.Target();
    platform::Picture& cache = *BackgroundCache;
    // A cache with a mask blends into what the frame held; a frame of
    // another size or a mask plane are not what the screen shows.
    if (!copyChangesOnly || CopyWholeCache || cache.HasMask() ||
        g.TargetPlane() != platform::Graphics::Plane::Colour || frame.Width() != cache.Width() ||
        frame.Height() != cache.Height()) {
        // Dropping the recorder's notes and the remembered frame means the next composition that
        // qualifies starts with the whole area marked.
        recorder_.Forget();
        composedInto_ = nullptr;
        g.DrawPicture(cache, 0, 0);
        return;
    }
    // The frame holds the last composition exactly where nothing else drew,
    // when it is the frame this controller composed last, from this cache,
    // and both kept their notes since.
    platform::DamageList* drawn = frame.Damage();
    platform::DamageList* cacheChanged = cache.Damage();
    // Damage is trusted only for the same frame and cache objects as last time, both still tracked
    // by this controller. A swapped picture, or one tracked by another keeper, falls back to the
    // whole area.
    const bool known = composedInto_ == &frame && composedFrom_ == &cache && drawn != nullptr &&
                       frame.DamageKeeper() == this && cacheChanged != nullptr &&
                       cache.DamageKeeper() == this;
    changed_ = platform::DamageList(frame.Width(), frame.Height());
    if (known) {
        // The union of what was drawn into the frame since the last composition and what changed
        // in the cache.
        changed_.AddAll(*drawn);
        changed_.AddAll(*cacheChanged);
    } else {
        changed_.AddWhole();
    }
    // From here on the frame is the cache plus what the controller and
    // others draw into it; the controller's drawings are recorded and the
    // frame composed from them when it has drawn (see FrameRecorder).
    frame.TrackDamage(this);
    // Registers this controller as keeper of both pictures, which the next call checks to prove it
    // sees the same pair.
    cache.TrackDamage(this);
    composedInto_ = &frame;
    composedFrom_ = &cache;
    // From here the recorder decides where the cache is copied, using changed_ and the
    // controller's recorded drawings.
    recorder_.Begin(frame, cache, changed_, this);
}

platform::PicturePtr GameHandlerClass::ScreenShot() {
    platform::PicturePtr shot = platform::TryNewPicture(kHandlerScreenWidth, kHandlerScreenHeight);
    if (!shot) {
        using platform::DisplayCapture;
        // The report gives the requested size beside the main screen's width, height and depth.
        ErrorReporter::CreateError(
            "NilObjectException",
            "Unable to create picture (" + std::to_string(kHandlerScreenWidth) + " x " +
                std::to_string(kHandlerScreenHeight) +
                " x 32) Screen Depth=" + std::to_string(DisplayCapture::MainScreenWidth()) + " x " +
                std::to_string(DisplayCapture::MainScreenHeight()) + " x " +
                std::to_string(DisplayCapture::MainScreenDepth()),
            0);
    }
    platform::Graphics g = shot->GetGraphics();
    // No overlay is passed, so the pointer stays out of the shot.
    UpdateForeground(g);
    return shot;
}

void GameHandlerClass::DialogResponded(std::shared_ptr<DialogResponse> r) {
    handleDialogResponse(std::move(r));
}

void GameHandlerClass::DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                                        bool restoreFirst) {
    // Restoring needs the picture's size, so a null picture throws only when restoreFirst is set.
    // Otherwise a null picture draws nothing, provided the cache exists.
    if (restoreFirst) {
        if (!pic) {
            throw platform::NilObjectException("DrawToBackground: no picture");
        }
        // Does nothing when there is no static layer.
        RefreshBackgroundRect(x, y, pic->Width(), pic->Height());
    }
    if (!BackgroundCache) {
        throw platform::NilObjectException("DrawToBackground: no background cache");
    }
    if (pic) {
        platform::Graphics g = BackgroundCache->GetGraphics();
        g.DrawPicture(*pic, x, y);
    }
}

void GameHandlerClass::RefreshBackgroundRect(int x, int y, int w, int h) {
    if (!backgroundImage) {
        return;
    }
    if (!BackgroundCache) {
        throw platform::NilObjectException("RefreshBackgroundRect: no background cache");
    }
    platform::Graphics g = BackgroundCache->GetGraphics();
    // The same rectangle is used as source and destination, so the static pixels return to their
    // own place.
    g.DrawPicture(*backgroundImage, x, y, w, h, x, y, w, h);
}

void GameHandlerClass::Constructor(ScreenHost* window) {
    Parent = window;
}

const std::string& GameHandlerClass::ClassName() const {
    // Worked out once; an empty string marks a name not yet made.
    if (className_.empty()) {
        const char* mangled = typeid(*this).name();
        int status = 0;
        // On failure status is nonzero and the mangled name is kept. The demangled buffer is
        // malloc-allocated, hence the free, which does nothing on null.
        char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        className_ = status == 0 && plain != nullptr ? plain : mangled;
        std::free(plain);
    }
    return className_;
}

const std::string& GameHandlerClass::ScreenName() const {
    return ClassName();
}

void GameHandlerClass::createBackground() {
    // The old layers go before the new ones are made.
    BackgroundCache.reset();
    backgroundImage.reset();
    // Only the static layer is drawn here. The cache is filled by a later UpdateBackground.
    BackgroundCache = platform::NewPicture(kHandlerScreenWidth, kHandlerScreenHeight);
    backgroundImage = platform::NewPicture(kHandlerScreenWidth, kHandlerScreenHeight);
    platform::Graphics g = backgroundImage->GetGraphics();
    handleCreateBackground(g);
}
