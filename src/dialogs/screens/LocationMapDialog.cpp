// The world map: one button per location the player's career has reached,
// centred on the location's point of the map, and "Cancel".
#include <algorithm>

#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "objects/LevelObject.h"
#include "platform/base/Numbers.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

using platform::toInt;

namespace {
constexpr int32_t kLocationMapButtonWidth = 150;
constexpr int32_t kLocationMapButtonHeight = 100;
}  // namespace

void BuildLocationMapDialog(DialogHandler& host) {
    using C = DialogCodes;
    AddFullScreenPicture(host, OpenSharedPicture("worldMap.jpg"));
    AddFullScreenTitle(host, "Choose A Location To Play");
    AddFullScreenButton(host, "cancel", "Cancel", C::ButtonIDCancel, false, true);

    if (!host.Parent || !host.Parent->Game) {
        return;
    }
    const auto& locations = host.Parent->Game->AvailableLevels;
    // The locations up to the player's own (the first without a player); a
    // place beyond the last location shows them all.
    const auto& profile = SharedGameFunctions::CurrentProfile;
    const int32_t reached = profile ? profile->Level : 0;
    const int32_t last = std::min(reached, int32_t(locations.size()) - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const LevelObject& location = *locations[size_t(i)];
        auto button = std::make_shared<DialogPictureButton>(location.Name, nullptr, 0, 0,
                                                            kLocationMapButtonWidth, kLocationMapButtonHeight, i);
        // A location without its picture still has its button.
        button->normalImage = SharedGameFunctions::OpenAsPNG(
            SharedGameFunctions::ResourcesFolder().Child(location.ID).Child("locationButton.png"),
            false);
        button->Left = toInt(location.MapLocationX - kLocationMapButtonWidth / 2.0);
        button->Top = toInt(location.MapLocationY - kLocationMapButtonHeight / 2.0);
        host.Add(button);
    }
}
