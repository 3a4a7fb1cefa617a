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
