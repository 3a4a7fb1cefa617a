// The player list: one box per profile in the large frame, the current
// player's ticked, with New Player, Rename, Remove and Done. Each box keeps
// the index of its profile. A file written by hand may hold more players than
// the frame has rows for above its buttons: the list shows the first that
// fit, and the current player in the last row when it is not among them, so
// that it can always be seen, renamed and removed.
#include <algorithm>
#include <string>

#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {
constexpr int32_t kInsetX = 21;
// Rows 40 apart below the title, raised half a box's slack.
constexpr double kFirstRowInsetY = 75;
constexpr double kRowStep = 40;
constexpr double kRowRaise = 7.5;
constexpr int32_t kBoxWidth = 600;
constexpr int32_t kBoxHeight = 45;
// The three list buttons: from the frame's left + 71, 173 apart, at y 420.
constexpr int32_t kButtonsInsetX = 71;
constexpr int32_t kButtonStep = 173;
constexpr int32_t kButtonsTop = 420;
constexpr int32_t kButtonWidth = 150;
constexpr int32_t kButtonHeight = 30;
// The list holds at most this many players.
constexpr int32_t kMostPlayers = 4;
}  // namespace

void BuildChangePlayerDialog(DialogHandler& host) {
    using C = DialogCodes;
    const DialogPicturePtr frame = AddLargeFrame(host);
    AddFramedTitle(host, *frame, "Change Player");

    const auto& profiles = SharedGameFunctions::UserProfiles;
    const int32_t count = int32_t(profiles.size());
    const auto rowTop = [&](int32_t row) {
        return platform::toInt(frame->Top + kFirstRowInsetY + kRowStep * (row + 1) - kRowRaise);
    };
    int32_t rows = 0;
    while (rows < count && rowTop(rows) + kBoxHeight <= kButtonsTop) {
        ++rows;
    }
    const int32_t current =
        int32_t(std::find(profiles.begin(), profiles.end(), SharedGameFunctions::CurrentProfile) -
                profiles.begin());
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t i = row == rows - 1 && current >= rows && current < count ? current : row;
        auto box = std::make_shared<DialogCheckBox>(
            "profile" + std::to_string(i), profiles[size_t(i)]->Name, frame->Left + kInsetX,
            rowTop(row), kBoxWidth, kBoxHeight, false, nullptr);
        box->bitmapFont = SharedGameFunctions::mainTextLarge;
        box->Index = i;
        if (i == current) {
            box->Value(true);
        }
        host.Add(box);
    }

    struct ListButton {
        const char* name;
        const char* caption;
        int32_t buttonID;
        bool enabled;
    };
    const ListButton buttons[] = {
        {"newProfile", "New Player", C::ButtonIDNewPlayer, count < kMostPlayers},
        {"rename", "Rename", C::ButtonIDRenamePlayer, count > 1},
        {"remove", "Remove", C::ButtonIDRemovePlayer, count > 1},
    };
    int32_t left = frame->Left + kButtonsInsetX;
    for (const ListButton& b : buttons) {
        auto button =
            std::make_shared<DialogButton>(b.name, b.caption, left, kButtonsTop, kButtonWidth,
                                           kButtonHeight, b.buttonID, false, false);
        button->Enabled = b.enabled;
        host.Add(button);
        left += kButtonStep;
    }
    AddLargeRowButton(host, RowPlace::Single, "OK", "Done", C::ButtonIDOK, true, true);
}
