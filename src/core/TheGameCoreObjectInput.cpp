// The game core's pointer input, drop rings, hints and keys.
#include "core/CurrentGameSettings.h"
#include "core/TheGameCoreObject.h"
#include "objects/toolTipObject.h"
#include "platform/RuntimeException.h"
#include "screens/ScreenHost.h"

std::shared_ptr<InGameItem> TheGameCoreObject::FindObject(int32_t x, int32_t y, bool pick) {
    return nullptr;
}

int32_t TheGameCoreObject::UpdateDropLocations(const std::shared_ptr<InGameItem>& item) {
    std::shared_ptr<InGameItem> judged = item;
    if (!judged) {
        const CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
        if (game.HoldingCount() == -1) {
            return 0;
        }
        judged = game.CurrentlyHolding[0];
    }
    int32_t accepting = 0;
    walkUp([&](NonTrashable& object) {
        const bool accepts = object.AcceptItem(judged);
        object.drawDropIndicator(accepts);
        if (accepts) {
            ++accepting;
        }
    });
    return accepting;
}

void TheGameCoreObject::DisplayToolTip(const std::string& text, int32_t x, int32_t y) {
    std::shared_ptr<toolTipObject> bubble;
    for (const NonTrashablePtr& object : UpdateAbleObjects) {
        bubble = std::dynamic_pointer_cast<toolTipObject>(object);
        if (bubble) {
            break;
        }
    }
    if (!bubble) {
        bubble = std::make_shared<toolTipObject>();
        AppendUpdateableObject(bubble);
    }
    const ScreenHost& window = platform::NotNil(Parent, "the game core has no window");
    bubble->Display(text, window.PointerX(), window.PointerY());
}

void TheGameCoreObject::UpdateMouseAttachment() {}

void TheGameCoreObject::Event_handleMouseMove(int32_t x, int32_t y) {}

bool TheGameCoreObject::Event_handleMouseDown(int32_t x, int32_t y) {
    return false;
}
