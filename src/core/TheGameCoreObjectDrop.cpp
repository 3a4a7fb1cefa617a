// What a press on the plant does with what lies under it: a bonus item
// takes effect, garbage and finished lots go into the hand, the Upgrade
// button opens the shop, and the hand is dropped on machines, shelves,
// trucks and the waste chute, with a hint where a truck refuses it.
#include <algorithm>
#include <string>

#include "audio/sharedSoundEffects.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogCodes.h"
#include "objects/BonusItem.h"
#include "objects/CurrentGameSettings.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/LevelObject.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/PlantHints.h"
#include "objects/ProcessedTrashObject.h"
#include "objects/StorageObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashItem.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "objects/bouncerObject.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "platform/base/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "services/PictureHelpers.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"
#include "tutorial/TutorialObject.h"

namespace {

// The most items of one material the hand holds.
constexpr int32_t kMostCarried = 10;
// A multiplier's picture flies to the head-up display's bonus corner and
// bursts there; its caption stands left of it.
constexpr double kMultiplierTargetX = 435.0;
constexpr double kMultiplierTargetY = 525.0;
// kMultiplierFlight is the flyer's travel time, and kBonusEffectTime is the last argument of both
// the cash burst and the flyer.
constexpr double kMultiplierFlight = 2000.0;
constexpr double kMultiplierBurstScale = 2.0;
constexpr double kBonusEffectTime = 3000.0;


// Copies src's pixels and mask levels into dst with src's corner at (x, y);
// a src without a mask is copied as opaque.
void copyWithMask(platform::Picture& dst, const platform::Picture& src, int32_t x, int32_t y) {
    // Each pixel of src overwrites dst's pixel and mask level. bonusPicture sizes dst so that
    // every src it copies fits.
    for (int32_t row = 0; row < src.Height(); ++row) {
        for (int32_t column = 0; column < src.Width(); ++column) {
            dst.SetPixel(x + column, y + row, src.Pixel(column, row));
            dst.SetMaskValue(x + column, y + row, src.MaskValue(column, row));
        }
    }
}

// A bonus item's picture with text in the score font under it, both
// centred, transparent everywhere else. The item's own picture is copied,
// never changed.
platform::PicturePtr bonusPicture(const std::string& text, const TrashableItem& item) {
    // Without a score font, textPic stays null and the picture is just the item, as wide as the
    // item's image.
    platform::PicturePtr textPic;
    if (SharedGameFunctions::scoreText) {
        textPic = SharedGameFunctions::scoreText->asPicture(text, NoWrap);
    }
    const platform::PicturePtr img = SharedGameFunctions::Clone(item.Image);
    const int32_t textW = textPic ? textPic->Width() : 0;
    const int32_t textH = textPic ? textPic->Height() : 0;
    const int32_t imgW = img ? img->Width() : 0;
    const int32_t imgH = img ? img->Height() : 0;
    // Example: a 60×12 caption and a 40×40 item give a 60×52 picture, with the item at (10, 0) and
    // the caption at (0, 40).
    const int32_t w = std::max(textW, imgW);
    const int32_t h = textH + imgH;
    platform::PicturePtr pic = platform::NewPicture(w, h);
    platform::Graphics mask = pic->MaskGraphics();
    // The whole mask is filled before the parts are copied, so the margin beside the narrower part
    // keeps this fill.
    mask.ForeColor = platform::RGB(255, 255, 255);
    mask.FillRect(0, 0, pic->Width(), pic->Height());
    if (textPic) {
        copyWithMask(*pic, *textPic, platform::toInt((w - textW) / 2.0), h - textH);
    }
    if (img) {
        copyWithMask(*pic, *img, platform::toInt((w - imgW) / 2.0), 0);
    }
    return pic;
}

// Hints of the truck rule.
constexpr const char* kStorageTruckLeaving = "Drop Garbage on Storage, Truck is leaving.";
constexpr const char* kChuteTruckLeaving =
    "Drop Garbage on Waste Chute, Truck leaving and Storage is Full.";
constexpr const char* kStorageWrongTruck = "Drop Garbage on Storage, This is the Wrong Truck.";
constexpr const char* kChuteWrongTruck =
    "Drop Garbage on Waste Chute, This is the Wrong Truck and Storage is Full.";

}  // namespace

void TheGameCoreObject::BonusClick(int32_t x, int32_t y) {
    CurrentGameSettings& game = *CurrentGame;
    // Only a hand whose HoldingCount() is -1 can take a bonus, the same value PickGarbage treats
    // as starting a fresh hand.
    if (game.HoldingCount() != -1) {
        PlaySound(sharedSoundEffects::cantClick);
        return;
    }
    const auto bonus = std::dynamic_pointer_cast<BonusItem>(FindObject(x, y, true));
    // A press on anything that is not a BonusItem does nothing, and plays no sound.
    if (!bonus) {
        return;
    }
    // The effects start where the pointer is now, which may no longer be
    // where it was pressed.
    const int32_t mouseX = SharedGameFunctions::mouseXpostion();
    const int32_t mouseY = SharedGameFunctions::mouseYposition();
    if (bonus->CashValue > 0.0) {
        const platform::PicturePtr pic = bonusPicture(
            SharedGameFunctions::CurrencySymbol() + " " + platform::Format(bonus->CashValue, "+0"),
            *bonus);
        const int32_t w = pic->Width();
        const int32_t h = pic->Height();
        // The picture starts centred on the pointer and grows to double size about the same
        // centre. For example, with w = 60 and mouseX = 200, x0 = 170 and x1 = 140, and the
        // 120-wide end spans 140 to 260.
        const int32_t x0 = platform::toInt(mouseX - w / 2.0);
        const int32_t y0 = platform::toInt(mouseY - h / 2.0);
        const int32_t x1 = platform::toInt(x0 + w / 2.0 - 2 * w / 2.0);
        const int32_t y1 = platform::toInt(y0 + h / 2.0 - 2 * h / 2.0);
        auto burst = std::make_shared<Exploder>();
        burst->Explode(pic, x0, y0, x1, y1, 2 * w, 2 * h, kBonusEffectTime);
        AppendUpdateableObject(burst);
        // CashValue is rounded by toInt before it joins the score.
        IncrementScore(0.0, platform::toInt(bonus->CashValue), -1, -1, "", false);
    } else if (bonus->Type == BonusTypeMultiplier) {
        game.CurrentBonus = bonus;
        // EndMultiplierWhenOver drops the bonus on the first frame whose Time passes this end.
        game.CurrentBonusEndTime = game.Time + bonus->ValidTimePeriod;
        DrawMultiplierCaption();
        const platform::PicturePtr pic = bonusPicture(bonus->Name, *bonus);
        const int32_t w = pic->Width();
        const int32_t h = pic->Height();
        auto flyer = std::make_shared<FlyingExplodingObject>();
        flyer->Run(pic, platform::toInt(mouseX - w / 2.0), platform::toInt(mouseY - h / 2.0),
                   platform::toInt(kMultiplierTargetX - w / 2.0),
                   platform::toInt(kMultiplierTargetY - h / 2.0), kMultiplierFlight, true,
                   kMultiplierBurstScale, kBonusEffectTime);
        AppendUpdateableObject(flyer);
    }
    // This sound plays after any BonusItem press, including one that is neither cash above zero
    // nor a multiplier.
    PlaySound(soundEffectMultiplier);
}

void TheGameCoreObject::PickGarbage(const std::shared_ptr<TrashableItem>& obj, int32_t x,
                                    int32_t y) {
    CurrentGameSettings& game = *CurrentGame;
    // Into the hand and off the belt.
    auto take = [&](const std::shared_ptr<InGameItem>& item) {
        item->isHighLighted = false;
        game.CurrentlyHolding.push_back(item);
        return FindObject(x, y, true);
    };
    if (game.HoldingCount() == -1) {
        // Under tutorial restrictions, only the type the tutorial allows matters; drop locations
        // are not checked.
        if (tutorialRestrictions) {
            const int32_t allowed = platform::NotNil(Tutorial, "no tutorial").pickRestriction;
            // Anything else is ignored without a sound.
            if (obj->Type == allowed || allowed == PickAnyType) {
                take(obj);
                PlaySound(sharedSoundEffects::click);
            }
        } else if (UpdateDropLocations(obj) > 0) {
            take(obj);
            PlaySound(sharedSoundEffects::click);
        } else {
            PlaySound(sharedSoundEffects::cantClick);
        }
        return;
    }
    const auto first = std::dynamic_pointer_cast<TrashItem>(game.CurrentlyHolding[0]);
    // A further pick needs garbage in the hand, not a lot, of obj's type. With kMostCarried at 10,
    // picks are refused once HoldingCount() reaches 9.
    if (!first || first->Type != obj->Type || game.HoldingCount() >= kMostCarried - 1) {
        PlaySound(sharedSoundEffects::cantClick);
        return;
    }
    PlaySound(sharedSoundEffects::click);
    std::shared_ptr<InGameItem> picked = take(obj);
    if (!picked) {
        picked = obj;
    }
    // Reaching 9 pays a full-hand bonus of ten times the location's BonusValue at the press point;
    // for example, 1.5 gives 15. Later picks are refused, so it is paid once per hand.
    if (game.HoldingCount() == kMostCarried - 1) {
        const SubLevelObject& day = platform::NotNil(game.CurrentLevel, "no day being played");
        const std::shared_ptr<LevelObject> location = day.Level.lock();
        const LevelObject& place = platform::NotNil(location, "the day has no location");
        IncrementScore(0.0, platform::toInt(10.0 * place.BonusValue), x, y, "", true);
    }
    if (Tutorial &&
        (Tutorial->pickMinCount - 2 < game.HoldingCount() || Tutorial->pickMinCount == -1)) {
        Tutorial->nextStage(TutorialEventItemsPicked);
        UpdateDropLocations(picked);
    }
}

void TheGameCoreObject::PickBatch(const std::shared_ptr<InGameItem>& obj, int32_t x, int32_t y) {
    // A lot has no tutorial or count test; it needs only a place to go.
    if (UpdateDropLocations(obj) <= 0) {
        PlaySound(sharedSoundEffects::cantClick);
        return;
    }
    std::shared_ptr<InGameItem> lot = FindObject(x, y, true);
    if (!lot) {
        lot = obj;
    }
    lot->isHighLighted = false;
    CurrentGame->CurrentlyHolding.push_back(lot);
    PlaySound(soundEffectPickUpProcessedGarbage);
}

void TheGameCoreObject::OpenUpgradeShop() {
    CurrentGameSettings& game = *CurrentGame;
    // State 1 is the arrow on show, as showEndlessArrow sets it. removeEndlessArrow moves it to 2,
    // so the arrow is not shown again.
    if (game.endlessArrowState == 1) {
        // The arrow leaves the plant for the rest of the day.
        removeEndlessArrow();
    }
    // At most the first three storage areas are refreshed before the shop opens.
    for (size_t i = 0; i < std::min<size_t>(StorageAreas.size(), 3); ++i) {
        StorageAreas[i]->UpdateImage();
    }
    ScreenHost& window = platform::NotNil(Parent, "the game core has no window");
    DialogHandler& shop = platform::NotNil(window.Dialogs, "the window has no dialog host");
    shop.ShowDialog(DialogCodes::UpgradeDialog, nullptr, nullptr);
    // The dialog host takes input until the shop answers.
    window.SwitchHandler(window.Dialogs, false);
}

void TheGameCoreObject::DropHand(const NonTrashablePtr& obj, int32_t x, int32_t y) {
    CurrentGameSettings& game = *CurrentGame;
    // The objects get their own list: what they take is theirs.
    const HeldItems hand = game.CurrentlyHolding;
    bool dropped = false;
    const auto truck = std::dynamic_pointer_cast<TruckObject>(obj);
    // A truck pressed with an empty hand falls through to the branches below. With a full hand, a
    // truck goes to DropOnTruck even under tutorial restrictions.
    if (truck && !hand.empty()) {
        dropped = DropOnTruck(*truck, x, y);
    } else if (tutorialRestrictions) {
        // In the tutorial, a drop counts only on the object the tutorial marks, and only if that
        // object is a processor, a storage area or the waste chute.
        const bool dropTarget = std::dynamic_pointer_cast<TrashProcessor>(obj) ||
                                std::dynamic_pointer_cast<StorageObject>(obj) ||
                                std::dynamic_pointer_cast<NonRecyclableChuteObject>(obj);
        if (Tutorial && obj == Tutorial->onlyDropHere && dropTarget) {
            dropped = obj->Action(hand);
        }
    } else {
        dropped = obj->Action(hand);
    }
    if (!dropped) {
        PlaySound(sharedSoundEffects::cantClick);
        return;
    }
    game.CurrentlyHolding.clear();
    // After a drop, every object's drop indicator is switched off.
    walkUp([](NonTrashable& object) { object.drawDropIndicator(false); });
}

bool TheGameCoreObject::DropOnTruck(const TruckObject& pressed, int32_t x, int32_t y) {
    const HeldItems hand = CurrentGame->CurrentlyHolding;
    // DropHand calls this only with a non-empty hand, so hand[0] exists.
    const std::shared_ptr<InGameItem>& first = hand[0];
    std::string hint;
    if (const auto garbage = std::dynamic_pointer_cast<TrashItem>(first)) {
        // Loose garbage never goes on a truck. Food gets its own hint, and every other material is
        // told to be washed first.
        hint = garbage->Type == GarbageTypeFood ? PlantHints::kFood : PlantHints::kWashFirst;
    } else if (const auto lot = std::dynamic_pointer_cast<ProcessedTrashObject>(first)) {
        if (!lot->isCompacted) {
            hint = PlantHints::kCompactFirst;
        } else {
            // The truck that wants the lot takes it, also where the press
            // landed on a neighbour's picture over it.
            for (size_t i = std::min<size_t>(Trucks.size(), 3); i > 0; --i) {
                const std::shared_ptr<TruckObject> truck = Trucks[i - 1];
                if (truck->AcceptItem(first)) {
                    if (truck->isWithin(x, y) && truck->Action(hand)) {
                        return true;
                    }
                    break;
                }
            }
            // An empty result from truckHint shows no tooltip.
            hint = truckHint(pressed, lot->Type);
        }
    }
    if (!hint.empty()) {
        DisplayToolTip(hint, pressed.CenterX(), pressed.CenterY());
    }
    // Held items that are neither garbage nor lots are refused without a hint.
    return false;
}

std::string TheGameCoreObject::truckHint(const TruckObject& pressed, int32_t type) {
    bool shelfFree = false;
    for (size_t i = 0; i < std::min<size_t>(StorageAreas.size(), 3); ++i) {
        // A shelf counts as free when one of the first three storage areas is visible and holds
        // nothing.
        shelfFree = shelfFree || (!StorageAreas[i]->Holding && !StorageAreas[i]->isHidden);
    }
    if (pressed.AcceptedType == type) {
        // The right truck that is not leaving gives no hint, for example when the press missed it
        // or its Action refused the lot.
        if (pressed.Status != TruckStatusLeaving) {
            return "";
        }
        return shelfFree ? kStorageTruckLeaving : kChuteTruckLeaving;
    }
    for (size_t i = 0; i < std::min<size_t>(Trucks.size(), 3); ++i) {
        const TruckObject& truck = *Trucks[i];
        // The first visible, non-leaving truck of the lot's type among the first three is named by
        // its material and colour.
        if (truck.AcceptedType == type && truck.Status != TruckStatusLeaving && !truck.isHidden) {
            return "Drop " + GarbageTypeAsString(type) + " on " + GarbageColorAsString(type) +
                   " Truck";
        }
    }
    // No truck wants the lot now, so the hint points to storage, or to the chute when every shelf
    // is taken.
    return shelfFree ? kStorageWrongTruck : kChuteWrongTruck;
}
