// The game core's frame update, its object list, the drawing layers and the
// garbage generator.
#include <algorithm>
#include <cmath>

#include "core/TheGameCoreObject.h"

#include "core/CurrentGameSettings.h"
#include "objects/TrashItem.h"
#include "platform/Numbers.h"
#include "platform/RuntimeException.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"

namespace {
// Garbage of a material without pictures yet is a blank square this big.
constexpr int32_t kBlankItemSize = 40;
// The gauge sheet: eleven cells a row, one row per style.
constexpr int32_t kGaugeCells = 10;
constexpr int32_t kGaugeRowHeight = 48;
constexpr int32_t kGaugeStyles = 3;
}  // namespace

int32_t TheGameCoreObject::UpdateableObjectCount() const {
    return int32_t(UpdateAbleObjects.size()) - 1;
}

void TheGameCoreObject::AppendUpdateableObject(const NonTrashablePtr& obj) {
    platform::NotNil(obj, "nothing to append to the plant").GameCore = this;
    UpdateAbleObjects.push_back(obj);
}

void TheGameCoreObject::Remove(const InGameItem* obj) {
    for (size_t i = UpdateAbleObjects.size(); i > 0; --i) {
        if (UpdateAbleObjects[i - 1].get() == obj) {
            UpdateAbleObjects.erase(UpdateAbleObjects.begin() + std::ptrdiff_t(i - 1));
            return;
        }
    }
}

void TheGameCoreObject::Event_handleTimerUpdate(double ms) {
    // From the end, read once: what joins the list now steps next frame. An
    // object that leaves the list is held until its step is over.
    for (int32_t i = UpdateableObjectCount(); i >= 0; --i) {
        if (size_t(i) >= UpdateAbleObjects.size()) {
            continue;
        }
        const NonTrashablePtr object = UpdateAbleObjects[size_t(i)];
        object->TimerUpdate(ms);
    }
}

void TheGameCoreObject::Event_handleUpdateForeground(platform::Graphics& g) {
    walkUp([&g](NonTrashable& object) {
        if (!object.isHidden) {
            object.Drawforeground(g);
        }
    });
    // The hand's picture hangs from the pointer, centred across it.
    if (MouseAttachment) {
        g.DrawPicture(*MouseAttachment,
                      SharedGameFunctions::mouseXpostion() - MouseAttachmentxOffSet,
                      SharedGameFunctions::mouseYposition() - MouseAttachmentYOffSet);
    }
}

void TheGameCoreObject::Event_handleUpdateBackground(platform::Graphics& g) {
    walkUp([&g](NonTrashable& object) { object.DrawBackground(g); });
}

// The location's plant floor, every object over it, and the Upgrade button
// once more on top of them.
void TheGameCoreObject::Event_handleCreateBackground(platform::Graphics& g) {
    if (CurrentGame && CurrentGame->CurrentLevel) {
        if (const platform::PicturePtr floor = loadGraphic("background.jpg")) {
            g.DrawPicture(*floor, 0, 0);
        }
    }
    walkUp([&g](NonTrashable& object) { object.CreateBackground(g); });
    if (UpgradeButton) {
        UpgradeButton->CreateBackground(g);
    }
}

std::shared_ptr<TrashableItem> TheGameCoreObject::CreateGarbage() {
    platform::Random& rng =
        platform::NotNil(platform::NotNil(Parent, "the game core has no window").rng,
                         "the window has no random generator");
    auto item = std::make_shared<TrashItem>();
    item->Type = int32_t(rng.InRange(GarbageTypeMetal, GarbageTypeFood));
    const std::vector<platform::PicturePtr>* pictures[] = {&trashImagesMetal, &trashImagesPlastic,
                                                           &trashImagesGlass, &trashImagesPaper,
                                                           &trashImagesFood};
    const std::vector<platform::PicturePtr>& choices = *pictures[item->Type];
    if (!choices.empty()) {
        item->Image = choices[size_t(rng.InRange(0, int64_t(choices.size()) - 1))];
    }
    if (!item->Image) {
        item->Image = platform::NewPicture(kBlankItemSize, kBlankItemSize);
    }
    item->Width = item->Image->Width();
    item->Height = item->Image->Height();
    return item;
}

void TheGameCoreObject::DrawTimeGauge(platform::Graphics& g, int32_t x, int32_t y, int32_t w,
                                      int32_t h, int32_t elapsed, int32_t total, int32_t style) {
    if (!clocks || style < 0 || style >= kGaugeStyles) {
        return;
    }
    const double share = std::min(elapsed, total) / double(total);
    const int32_t cell =
        std::clamp(platform::toInt(std::floor(share * kGaugeCells)), 0, kGaugeCells);
    g.DrawPicture(*clocks, x, y, w, h, cell * w, style * kGaugeRowHeight, w, h);
}

void TheGameCoreObject::drawEcoMeter() {}

void TheGameCoreObject::DrawClockHand() {}
