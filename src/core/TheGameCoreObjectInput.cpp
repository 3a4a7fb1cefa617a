// The game core's pointer input: what lies under the pointer, the hover
// highlight and pointers, the drop rings, the entry of a press, the hint
// bubble and the picture of the hand at the pointer. What a press picks up
// or drops is in TheGameCoreObjectDrop.cpp.
#include <algorithm>
#include <string>

#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "objects/toolTipObject.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"
#include "tutorial/TutorialObject.h"

namespace {

// The plate around the hand's picture: a margin of 8 on every side, and
// room for the count right of loose garbage.
constexpr int32_t kPlateMargin = 8;
// A 32 by 32 piece of garbage gets a 72 by 48 plate (32+40 by 32+16), and a 40 by 40 lot gets a 56
// by 56 one; the picture is drawn at 8,8 in both cases.
constexpr int32_t kPlateExtraHeight = 16;
constexpr int32_t kPlateExtraWidthGarbage = 40;
constexpr int32_t kPlateExtraWidthLot = 16;
constexpr int32_t kPlateCorner = 8;
constexpr int32_t kPlateMaskGrey = 64;
// The count is centred on this column, its baseline found with the system
// font at this size.
constexpr double kCountCentreX = 64.0;
// This size is set only so TextHeight and TextAscent can place the baseline; the digits themselves
// come from the bitmap font.
constexpr double kCountMeasureSize = 24;

// Takes the lot out of a machine or shelf when the hand is empty and the
// point lies on it; the holder is redrawn whenever the lot is the answer.
template <class Holder>
std::shared_ptr<InGameItem> takeLot(TheGameCoreObject& core, const std::shared_ptr<Holder>& holder,
                                    int32_t x, int32_t y, bool pick) {
    const ProcessedTrashPtr lot = holder->Holding;
    const CurrentGameSettings& game = platform::NotNil(core.CurrentGame, "no running day");
    // The holder itself is the answer when it holds nothing, when the hand is not empty
    // (HoldingCount is -1 only for an empty hand), or when the point misses the lot.
    if (!lot || game.HoldingCount() != -1 || !lot->isWithin(x, y)) {
        return holder;
    }
    // Only a pick takes the lot out and counts as a tutorial step, so a plain query leaves the
    // holder full.
    if (pick) {
        holder->Holding = nullptr;
        if (core.Tutorial) {
            core.Tutorial->nextStage(TutorialEventStep);
        }
    }
    holder->UpdateImage();
    return lot;
}

}  // namespace

std::shared_ptr<InGameItem> TheGameCoreObject::FindObject(int32_t x, int32_t y, bool pick) {
    NonTrashablePtr hit;
    // The first visible object in UpdateAbleObjects order that contains the point wins, so list
    // order decides overlaps.
    for (size_t i = 0; i < UpdateAbleObjects.size(); ++i) {
        const NonTrashablePtr object = UpdateAbleObjects[i];
        if (!object->isHidden && object->isWithin(x, y)) {
            hit = object;
            break;
        }
    }
    if (!hit) {
        return nullptr;
    }
    if (const auto belt = std::dynamic_pointer_cast<ConveyerObject>(hit)) {
        // The newest item lies on top.
        for (size_t i = belt->items.size(); i > 0; --i) {
            const TrashableItemPtr item = belt->items[i - 1];
            if (item->isWithin(x, y)) {
                if (pick) {
                    // The returned pointer keeps the item alive after the belt lets go of it.
                    belt->items.erase(belt->items.begin() + std::ptrdiff_t(i - 1));
                }
                return item;
            }
        }
        // A point on the belt that misses all of its items answers with the belt.
        return belt;
    }
    if (const auto machine = std::dynamic_pointer_cast<TrashProcessor>(hit)) {
        return takeLot(*this, machine, x, y, pick);
    }
    if (const auto shelf = std::dynamic_pointer_cast<StorageObject>(hit)) {
        // With tutorial rules on and shelf picking not yet allowed, the shelf itself answers, so a
        // press on it reaches DropHand as a NonTrashable.
        if (tutorialRestrictions && Tutorial && !Tutorial->canPickFromStorage) {
            return shelf;
        }
        return takeLot(*this, shelf, x, y, pick);
    }
    return hit;
}

int32_t TheGameCoreObject::UpdateDropLocations(const std::shared_ptr<InGameItem>& item) {
    std::shared_ptr<InGameItem> judged = item;
    // Without an item, the first thing in the hand is judged; an empty hand returns 0 and leaves
    // every drop indicator as it was.
    if (!judged) {
        const CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
        if (game.HoldingCount() == -1) {
            return 0;
        }
        judged = game.CurrentlyHolding[0];
    }
    int32_t accepting = 0;
    // Each object walkUp visits redraws its indicator, lit or not, so rings left from an earlier
    // item go out; with two accepting machines the result is 2.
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
    // Only one bubble is kept: the first toolTipObject found is reused, and a new one is created
    // and appended only when none exists.
    for (size_t i = 0; i < UpdateAbleObjects.size() && !bubble; ++i) {
        bubble = std::dynamic_pointer_cast<toolTipObject>(UpdateAbleObjects[i]);
    }
    if (!bubble) {
        bubble = std::make_shared<toolTipObject>();
        AppendUpdateableObject(bubble);
    }
    // The bubble stands at the pointer, wherever the caller is.
    const ScreenHost& window = platform::NotNil(Parent, "the game core has no window");
    bubble->Display(text, window.PointerX(), window.PointerY());
}

void TheGameCoreObject::UpdateMouseAttachment() {
    const CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    // A negative count means an empty hand, so the picture is dropped and nothing is drawn;
    // otherwise CurrentlyHolding[0] exists.
    if (game.HoldingCount() < 0) {
        MouseAttachment = nullptr;
        return;
    }
    const std::shared_ptr<InGameItem>& first = game.CurrentlyHolding[0];
    const auto garbage = std::dynamic_pointer_cast<TrashItem>(first);
    // The plate is sized for the first held thing only, and garbage gets 40 extra columns for its
    // count.
    const int32_t width = first->Width + (garbage ? kPlateExtraWidthGarbage : kPlateExtraWidthLot);
    const int32_t height = first->Height + kPlateExtraHeight;
    // A picture of the same size is whitened and reused instead of being made again, and it keeps
    // the mask it already has.
    if (MouseAttachment && MouseAttachment->Width() == width &&
        MouseAttachment->Height() == height) {
        platform::Graphics plate = MouseAttachment->GetGraphics();
        plate.ForeColor = platform::RGB(255, 255, 255);
        plate.FillRect(0, 0, width, height);
    } else {
        // A new picture is white, as a reused one is after its refill.
        MouseAttachment = platform::NewPicture(width, height);
        platform::Graphics mask = MouseAttachment->MaskGraphics();
        mask.ForeColor = platform::RGB(255, 255, 255);
        mask.FillRect(0, 0, width, height);
        mask.ForeColor = platform::RGB(kPlateMaskGrey, kPlateMaskGrey, kPlateMaskGrey);
        mask.FillRoundRect(0, 0, width, height, kPlateCorner, kPlateCorner);
    }
    platform::Graphics g = MouseAttachment->GetGraphics();
    g.ForeColor = platform::RGB(0, 0, 0);
    if (garbage) {
        garbage->Left = kPlateMargin;
        garbage->Top = kPlateMargin;
        garbage->Drawforeground(g);
        g.TextSize = kCountMeasureSize;
        if (const std::shared_ptr<bitMapTextEnginev2>& font = SharedGameFunctions::mainTextLarge) {
            // HoldingCount is one less than the number held, so a HoldingCount of 2 draws 3.
            const std::string count = std::to_string(game.HoldingCount() + 1);
            const int32_t countWidth = font->StringWidth(g, count);
            // For a count 18 columns wide, countX is 64 - 9 = 55, and the baseline centres the
            // text's height on the plate.
            const int32_t countX = platform::toInt(kCountCentreX - countWidth / 2.0);
            const int32_t baseline =
                platform::toInt((height - g.TextHeight()) / 2.0 + g.TextAscent());
            font->DrawString(g, count, countX, baseline, NoWrap, 0);
        }
    } else if (const auto lot = std::dynamic_pointer_cast<ProcessedTrashObject>(first)) {
        if (lot->Image) {
            g.DrawPicture(*lot->Image, kPlateMargin, kPlateMargin);
        }
    }
    // This is half the plate width, 36 for a 72-wide plate.
    MouseAttachmentxOffSet = platform::toInt(width / 2.0);
}

void TheGameCoreObject::Event_handleMouseMove(int32_t x, int32_t y) {
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    const ScreenHost& window = platform::NotNil(Parent, "the game core has no window");
    const std::shared_ptr<InGameItem> target = FindObject(x, y, false);
    const auto trash = std::dynamic_pointer_cast<TrashItem>(target);
    bool grab = false;
    // With a full hand, only garbage of the same type as the first held piece can be grabbed, and
    // nothing else lights up.
    if (game.HoldingCount() != -1) {
        const auto first = std::dynamic_pointer_cast<TrashItem>(game.CurrentlyHolding[0]);
        grab = trash && first && trash->Type == first->Type;
    } else if (target && target == UpgradeButton) {
        grab = true;
    } else if (trash && trash->Type == GarbageTypeFood && !tutorialRestrictions) {
        // Food garbage can always be grabbed when tutorial rules are off, without asking any
        // machine.
        grab = true;
    } else if (trash) {
        // Only the first washer, compactor and washer are asked.
        if (!tutorialRestrictions || (Tutorial && trash->Type == Tutorial->pickRestriction)) {
            const size_t asked = std::min<size_t>(Machines.size(), 3);
            for (size_t m = 0; m < asked && !grab; ++m) {
                grab = Machines[m]->AcceptItem(target);
            }
        }
    } else if (std::dynamic_pointer_cast<BonusItem>(target)) {
        grab = true;
    } else if (std::dynamic_pointer_cast<ProcessedTrashObject>(target)) {
        // The || stops asking once one object accepts the lot.
        walkUp([&](NonTrashable& object) { grab = grab || object.AcceptItem(target); });
    }

    // Without a grab, the cursor only shows whether the hand holds something, and the last
    // highlight stays as it was.
    if (!grab) {
        Cursor = game.HoldingCount() == -1 ? window.cursorPointer : window.cursorIsHolding;
        return;
    }
    // Every branch that sets grab also requires a target, so target is not null here.
    target->isHighLighted = true;
    // Moving to a different object clears the old one's highlight, and the position and game time
    // are stamped on every grabbable hover.
    if (game.LastHighlightedObject != target) {
        if (game.LastHighlightedObject) {
            game.LastHighlightedObject->isHighLighted = false;
        }
        game.LastHighlightedObject = target;
    }
    game.LastHighlightedX = x;
    game.LastHighlightedY = y;
    game.LastHighlightedTime = game.Time;
    Cursor = window.cursorCanGrab;
}

bool TheGameCoreObject::Event_handleMouseDown(int32_t x, int32_t y) {
    // The screen buttons answer for themselves; what their release does is
    // the mouse-up handler's.
    if (pauseButton && pauseButton->isWithin(x, y)) {
        return pauseButton->MouseDown(x, y);
    }
    if (Tutorial && skipButton && skipButton->isWithin(x, y)) {
        return skipButton->MouseDown(x, y);
    }
    CurrentGameSettings& game = platform::NotNil(CurrentGame, "no running day");
    // FindObject runs without picking, and the handler chosen below receives the object it found.
    const std::shared_ptr<InGameItem> obj = FindObject(x, y, false);
    // Order matters here: bonuses, garbage and lots are tested before the upgrade button, and any
    // remaining NonTrashable, such as a machine or belt, goes to DropHand.
    if (std::dynamic_pointer_cast<BonusItem>(obj)) {
        BonusClick(x, y);
    } else if (const auto trash = std::dynamic_pointer_cast<TrashItem>(obj)) {
        PickGarbage(trash, x, y);
    } else if (std::dynamic_pointer_cast<ProcessedTrashObject>(obj)) {
        PickBatch(obj, x, y);
    } else if (obj && obj == UpgradeButton) {
        OpenUpgradeShop();
    } else if (const auto target = std::dynamic_pointer_cast<NonTrashable>(obj)) {
        DropHand(target, x, y);
    }
    // The cursor and the hand picture are refreshed after whatever the press changed, and every
    // press that reaches the plant returns false.
    const ScreenHost& window = platform::NotNil(Parent, "the game core has no window");
    Cursor = game.HoldingCount() == -1 ? window.cursorPointer : window.cursorIsHolding;
    UpdateMouseAttachment();
    return false;
}
