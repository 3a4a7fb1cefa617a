// One award presented: its large picture centred on the screen, its two
// lines and OK, with the fanfare. Building it records the award in the
// player's profile and saves at once, before the player has seen it.
#include "audio/MusicPlayerInterface.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "platform/base/Numbers.h"
#include "services/AwardObject.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

using platform::toInt;

namespace {
constexpr int32_t kLineLeft = 96;
constexpr int32_t kTitleTop = 155;
constexpr int32_t kMessageTop = 440;
constexpr int32_t kLineWidth = 610;
constexpr int32_t kLineHeight = 30;
}  // namespace

void BuildAwardWonDialog(DialogHandler& host) {
    using C = DialogCodes;
    const platform::DictionaryPtr& data = host.tParamaters;
    // Every caller hands the award; without one there is nothing to show.
    const auto award =
        data ? std::dynamic_pointer_cast<AwardObject>(data->Lookup("Award", {}).ObjectValue())
             : nullptr;
    if (!award) {
        return;
    }

    const DialogPicturePtr frame = AddLargeFrame(host);
    if (award->image.IsValid()) {
        if (platform::PicturePtr pic = SharedGameFunctions::OpenAsPNG(award->image, false)) {
            const int32_t width = pic->Width();
            const int32_t height = pic->Height();
            host.Add(std::make_shared<DialogPicture>(pic, toInt((800 - width) / 2.0),
                                                     toInt((600 - height) / 2.0), width, height));
        }
    }
    AddFramedTitle(host, *frame, award->Title, DialogText::AlignCenter, "title");
    host.Add(std::make_shared<DialogText>(
        "Message", award->Message, kLineLeft, kMessageTop, kLineWidth, kLineHeight,
        SharedGameFunctions::mainTextLarge, DialogText::AlignCenter));
    AddLargeRowButton(host, RowPlace::Single, "OK", "OK", C::ButtonIDOK, true, true);

    if (host.MusicPlayer) {
        host.MusicPlayer->Play(SharedGameFunctions::mySoundsFolder().Child("awardWon.mp3"),
                               MusicPlayerInterface::LoopingTypeOnce, true);
    }
    if (const auto& profile = SharedGameFunctions::CurrentProfile) {
        if (!profile->myAwards) {
            profile->myAwards = platform::Dictionary::Create();
        }
        profile->myAwards->SetValue(award->Name, true);
    }
    SharedGameFunctions::SavePrefs();
}
