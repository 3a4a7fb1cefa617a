#include "dialogs/host/DialogHandler.h"

#include <algorithm>
#include <utility>

#include "audio/MusicPlayerInterface.h"
#include "dialogs/screens/DialogKinds.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogPicture.h"
#include "platform/base/Text.h"
#include "screens/ScreenHost.h"

namespace {
const std::string kHandlerEscape(1, char(27));
const std::string kEnter(1, char(3));
const std::string kReturn(1, char(13));
}  // namespace

DialogHandler::~DialogHandler() {
    clearWidgets();
}

DialogHandler::DialogHandler() {
    // A dialog stands still most of the time: its frame starts from the
    // cache layer only where something changed, and a frame whose drawings
    // are the last frame's draws nothing.
    copyChangesOnly = true;
}

void DialogHandler::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
    if (window) {
        MusicPlayer = std::make_shared<MusicPlayerInterface>();
        MusicPlayer->GotControl = window->MoviePlayer1Control();
    }
}

void DialogHandler::clearWidgets() {
    for (const DialogObjectPtr& obj : MyObjects) {
        if (obj && obj->parent == this) {
            obj->parent = nullptr;
        }
    }
    MyObjects.clear();
}

void DialogHandler::LetGoOfDialog() {
    clearWidgets();
    MyObjectCount = -1;
    Focus = nullptr;
    lastCSO = nullptr;
    LastHandlerScreenShot.reset();
    dimmedBackdrop_.reset();
    showsBackdrop_.clear();
    BackgroundCache.reset();
    backgroundImage.reset();
}

platform::PicturePtr DialogHandler::ScreenShot() {
    const bool handOver = std::exchange(handOver_, false);
    // Only a static layer of the host's own (not a shared picture) takes the
    // frame, and only a cache that covers it whole.
    if (!handOver || !backgroundImage || backgroundImage.use_count() != 1 || !BackgroundCache ||
        BackgroundCache->HasMask() || backgroundImage->HasMask()) {
        return GameHandlerClass::ScreenShot();
    }
    platform::PicturePtr frame = backgroundImage;
    {
        platform::Graphics g = frame->GetGraphics();
        UpdateForeground(g);
    }
    LetGoOfDialog();
    return frame;
}

void DialogHandler::Add(DialogObjectPtr obj) {
    if (!obj) {
        throw platform::NilObjectException("DialogHandler.Add: no widget");
    }
    obj->parent = this;
    MyObjects.push_back(std::move(obj));
}

DialogObjectPtr DialogHandler::GetContol(const std::string& name) const {
    for (const DialogObjectPtr& obj : MyObjects) {
        if (platform::EqualsIgnoreCase(obj->Name, name)) {
            return obj;
        }
    }
    return nullptr;
}

DialogObjectPtr DialogHandler::reachable(int32_t i) const {
    return i <= MyObjectCount && size_t(i) < MyObjects.size() ? MyObjects[size_t(i)] : nullptr;
}

DialogObjectPtr DialogHandler::findObject(int32_t x, int32_t y) const {
    DialogObjectPtr found;
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        if (obj->isWithin(x, y) && obj->Enabled && obj->Visible) {
            found = obj;
        }
    }
    return found;
}

const std::string& DialogHandler::ScreenName() const {
    if (screenName_.empty() || namedKind_ != WhichDialog) {
        const DialogKindEntry* kind = FindDialogKind(WhichDialog);
        screenName_ = ClassName() + " " + (kind ? kind->name : std::to_string(WhichDialog));
        namedKind_ = WhichDialog;
    }
    return screenName_;
}

// The fan-outs: every widget the count reaches, in add order. Each call
// holds its widget, so a widget that a call takes off the list lives on
// until its call is over.

double DialogHandler::StillForMs() const {
    double still = kStill;
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        if (obj->Visible) {
            still = std::min(still, obj->StillForMs());
        }
    }
    return still;
}

void DialogHandler::handleTimerUpdate(double ms) {
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        obj->TimerUpdate(ms);
    }
}

void DialogHandler::handleUpdateForeground(platform::Graphics& g) {
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        obj->Drawforeground(&g);
    }
}

void DialogHandler::createBackground() {
    constexpr int kScreenWidth = 800;
    constexpr int kScreenHeight = 600;
    platform::PicturePtr covering;
    int pictures = 0;
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        if (const auto* picture = dynamic_cast<const DialogPicture*>(obj.get())) {
            ++pictures;
            const platform::PicturePtr& image = picture->Image();
            if (picture->Left == 0 && picture->Top == 0 && image && !image->HasMask() &&
                image->Width() == kScreenWidth && image->Height() == kScreenHeight) {
                covering = image;
            }
        }
    }
    if (pictures != 1 || !covering) {
        // The static layer, then the backdrop goes (the static layer holds
        // it now), then the cache: the three are never held at once.
        backgroundImage = platform::NewPicture(kScreenWidth, kScreenHeight);
        {
            platform::Graphics g = backgroundImage->GetGraphics();
            handleCreateBackground(g);
        }
        keepBackdropInStaticLayer();
        BackgroundCache = platform::NewPicture(kScreenWidth, kScreenHeight);
        return;
    }
    // The picture hides the backdrop whole.
    backgroundImage = std::move(covering);
    keepBackdropInStaticLayer();
    BackgroundCache = platform::NewPicture(kScreenWidth, kScreenHeight);
}

void DialogHandler::keepBackdropInStaticLayer() {
    showsBackdrop_.clear();
    const platform::Picture* backdrop = LastHandlerScreenShot.get();
    if (backdrop && LastHandlerScreenShot == dimmedBackdrop_.lock() && backgroundImage &&
        backgroundImage->Width() == backdrop->Width() &&
        backgroundImage->Height() == backdrop->Height()) {
        const size_t count = size_t(backdrop->Width()) * size_t(backdrop->Height());
        const uint32_t* layer = backgroundImage->Pixels();
        const uint32_t* behind = backdrop->Pixels();
        showsBackdrop_.resize(count);
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            const bool shows = ((layer[i] ^ behind[i]) & 0xFFFFFFu) == 0;
            showsBackdrop_[i] = shows;
            any = any || shows;
        }
        if (!any) {
            showsBackdrop_.clear();
        }
    }
    LastHandlerScreenShot.reset();
    dimmedBackdrop_.reset();
}

void DialogHandler::handleCreateBackground(platform::Graphics& g) {
    if (LastHandlerScreenShot) {
        g.DrawPicture(*LastHandlerScreenShot, 0, 0);
    }
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        obj->createBackground(&g);
    }
}

void DialogHandler::handleUpdateBackground(platform::Graphics& g) {
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        obj->DrawBackground(&g);
    }
}

bool DialogHandler::handleMouseDown(int x, int y) {
    const DialogObjectPtr o = findObject(x, y);
    pressFoundWidget_ = o != nullptr;
    if (!o) {
        // Empty space: the focus stays (a text field keeps the keys).
        return false;
    }
    if (o != Focus) {
        if (Focus) {
            Focus->LostFocus();
        }
        Focus = o;
        o->GotFocus();
    }
    return Focus->MouseDown(x, y);
}

void DialogHandler::handleMouseDrag(int x, int y) {
    // The drag of a press on empty space must not move the widget of an
    // earlier press.
    if (pressFoundWidget_ && Focus) {
        const DialogObjectPtr focus = Focus;
        focus->MouseDrag(x, y);
    }
}

void DialogHandler::handleMouseMove(int x, int y) {
    const DialogObjectPtr o = findObject(x, y);
    if (o != lastCSO) {
        if (lastCSO) {
            lastCSO->mouseOut();
        }
        lastCSO = o;
        if (o) {
            o->mouseIn();
        }
    }
}

bool DialogHandler::handleKeyDown(const std::string& key) {
    if (Focus && Focus->KeyDown(key)) {
        return false;
    }
    const bool cancel = key == kHandlerEscape;
    if (!cancel && key != kEnter && key != kReturn) {
        return false;
    }
    for (int32_t i = 0; DialogObjectPtr obj = reachable(i); ++i) {
        const auto* button = dynamic_cast<const DialogButton*>(obj.get());
        if (button && (cancel ? button->Cancel : button->Default)) {
            // The button becomes the focus without being told, and is
            // released at its centre as if it had been clicked.
            Focus = obj;
            pressFoundWidget_ = true;
            MouseUp(obj->CenterX(), obj->CenterY());
            break;
        }
    }
    return false;
}
