#include "screens/GameHandlerClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "diagnostics/ErrorReporter.h"
#include "platform/DebugLog.h"
#include "platform/DisplayCapture.h"
#include "platform/RuntimeException.h"

namespace {
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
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
    if (!BackgroundCache) {
        platform::DebugLog::Write("Creating BackGroundCache");
        BackgroundCache = platform::NewPicture(kScreenWidth, kScreenHeight);
    }
    platform::Graphics g = BackgroundCache->GetGraphics();
    if (backgroundImage) {
        g.DrawPicture(*backgroundImage, 0, 0);
    }
    handleUpdateBackground(g);
}

void GameHandlerClass::UpdateForeground(platform::Graphics& g) {
    if (BackgroundCache) {
        g.DrawPicture(*BackgroundCache, 0, 0);
    }
    handleUpdateForeground(g);
}

platform::PicturePtr GameHandlerClass::ScreenShot() {
    platform::PicturePtr shot = platform::TryNewPicture(kScreenWidth, kScreenHeight);
    if (!shot) {
        using platform::DisplayCapture;
        ErrorReporter::CreateError(
            "NilObjectException",
            "Unable to create picture (" + std::to_string(kScreenWidth) + " x " +
                std::to_string(kScreenHeight) +
                " x 32) Screen Depth=" + std::to_string(DisplayCapture::MainScreenWidth()) + " x " +
                std::to_string(DisplayCapture::MainScreenHeight()) + " x " +
                std::to_string(DisplayCapture::MainScreenDepth()),
            0);
    }
    platform::Graphics g = shot->GetGraphics();
    UpdateForeground(g);
    return shot;
}

void GameHandlerClass::DialogResponded(std::shared_ptr<DialogResponse> r) {
    handleDialogResponse(std::move(r));
}

void GameHandlerClass::DrawToBackground(const platform::PicturePtr& pic, int x, int y,
                                        bool restoreFirst) {
    if (restoreFirst) {
        if (!pic) {
            throw platform::NilObjectException("DrawToBackground: no picture");
        }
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
    g.DrawPicture(*backgroundImage, x, y, w, h, x, y, w, h);
}

void GameHandlerClass::Constructor(ScreenHost* window) {
    Parent = window;
}

std::string GameHandlerClass::ScreenName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain != nullptr ? plain : mangled;
    std::free(plain);
    return name;
}

void GameHandlerClass::createBackground() {
    BackgroundCache = platform::NewPicture(kScreenWidth, kScreenHeight);
    backgroundImage = platform::NewPicture(kScreenWidth, kScreenHeight);
    platform::Graphics g = backgroundImage->GetGraphics();
    handleCreateBackground(g);
}
