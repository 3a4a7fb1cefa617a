// The player's awards: a grid of five thumbnails a row, one slot per award of
// the game in its order, with a caption under each won award; unwon awards
// leave their slots empty.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "services/AwardObject.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {
constexpr int32_t kColumns = 5;
constexpr int32_t kColumnStep = 140;
constexpr int32_t kMyAwardsRowStep = 110;
constexpr int32_t kFirstRowLeft = 48;
// Every row after the first starts one pixel further right.
constexpr int32_t kLaterRowLeft = 49;
constexpr int32_t kMyAwardsFirstRowTop = 105;
constexpr int32_t kThumbnailWidth = 130;
constexpr int32_t kThumbnailHeight = 92;
constexpr int32_t kCaptionInset = 65;
constexpr int32_t kCaptionHeight = 30;
}  // namespace

void BuildMyAwardsDialog(DialogHandler& host) {
    using C = DialogCodes;
    AddFullScreenPicture(host, OpenSharedPicture("dialogHuge.jpg"));
    AddFullScreenTitle(host, "My Awards");
    AddFullScreenButton(host, "cancel", "Done", C::ButtonIDOK, true, true);

    const auto& profile = SharedGameFunctions::CurrentProfile;
    if (!profile || !profile->myAwards) {
        return;
    }
    const auto& awards = SharedGameFunctions::availableAwards;
    for (size_t k = 0; k < awards.size(); ++k) {
        const AwardObject& award = *awards[k];
        if (!profile->myAwards->HasKey(award.Name) || !award.thumbnail.IsValid()) {
            continue;
        }
        const int32_t row = int32_t(k) / kColumns;
        const int32_t column = int32_t(k) % kColumns;
        const int32_t x = (row == 0 ? kFirstRowLeft : kLaterRowLeft) + kColumnStep * column;
        const int32_t y = kMyAwardsFirstRowTop + kMyAwardsRowStep * row;
        // A thumbnail that cannot be read still has its button and caption.
        host.Add(std::make_shared<DialogPictureButton>(
            "Award", SharedGameFunctions::OpenAsPNG(award.thumbnail, false), x, y, kThumbnailWidth,
            kThumbnailHeight, C::ButtonIDAwardBase + int32_t(k)));
        host.Add(std::make_shared<DialogText>(
            "awardLabel", award.shortMessage, x, y + kCaptionInset, kThumbnailWidth, kCaptionHeight,
            SharedGameFunctions::mainTextSmall, DialogText::AlignCenter));
    }
}
