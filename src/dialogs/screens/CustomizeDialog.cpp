// The settings: the player's name, full-screen play, both volumes and the
// music-player box in the large frame, with Save and Cancel. The answer's
// data holds the full-screen setting the screen was opened with.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogSlider.h"
#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

namespace {
constexpr int32_t kCustomizeInsetX = 21;
constexpr int32_t kSliderInsetX = 381;
// Rows 40 apart from the title's (row 0); the full-screen box is raised.
constexpr int32_t kTitleInsetY = 75;
constexpr int32_t kCustomizeRowStep = 40;
constexpr double kBoxRaise = 7.5;
constexpr int32_t kCustomizeBoxWidth = 600;
constexpr int32_t kCustomizeBoxHeight = 45;
constexpr int32_t kLabelWidth = 200;
constexpr int32_t kLabelHeight = 30;
constexpr int32_t kSliderWidth = 200;
constexpr int32_t kSliderHeight = 30;
constexpr int32_t kVolumeMinimum = 0;
constexpr int32_t kVolumeMaximum = 100;
}  // namespace

void BuildCustomizeDialog(DialogHandler& host) {
    using C = DialogCodes;
    // Both callers have a player; a settings screen without one shows the
    // defaults of a new player rather than failing.
    const auto profile = SharedGameFunctions::CurrentProfile
                             ? SharedGameFunctions::CurrentProfile
                             : std::make_shared<UserProfileObject>();
    const auto large = SharedGameFunctions::mainTextLarge;

    const DialogPicturePtr frame = AddLargeFrame(host);
    const int32_t left = frame->Left + kCustomizeInsetX;
    const auto row = [&](int32_t n) { return frame->Top + kTitleInsetY + kCustomizeRowStep * n; };
    AddFramedTitle(host, *frame, "Customize Your settings");
    AddNameRow(host, *frame, profile->Name);
    host.Add(std::make_shared<DialogCheckBox>("FullScreen", "Play Game In Full Screen", left,
                                              platform::toInt(row(2) - kBoxRaise), kCustomizeBoxWidth,
                                              kCustomizeBoxHeight, profile->fullScreen, large));
    const auto volumeRow = [&](const char* label, const char* labelText, const char* slider,
                               int32_t n, int32_t volume) {
        host.Add(std::make_shared<DialogText>(label, labelText, left, row(n), kLabelWidth,
                                              kLabelHeight, large, DialogText::AlignLeft));
        host.Add(std::make_shared<DialogSlider>(slider, kVolumeMaximum, kVolumeMinimum, volume,
                                                frame->Left + kSliderInsetX, row(n), kSliderWidth,
                                                kSliderHeight));
    };
    volumeRow("sttext2", "Sound Effect Volume:", "volSlider0", 3, profile->effectsVolume);
    volumeRow("sttext3", "Music Volume:", "volSlider1", 4, profile->musicVolume);
    host.Add(std::make_shared<DialogCheckBox>("iTunes", "Use iTunes for music", left, row(5),
                                              kCustomizeBoxWidth, kCustomizeBoxHeight, profile->useiTunes, large));
    AddLargeRowButton(host, RowPlace::Default, "Save", "Save", C::ButtonIDOK, true, false);
    AddLargeRowButton(host, RowPlace::Cancel, "Cancel", "Cancel", C::ButtonIDCancel, false, true);

    host.tParamaters = platform::Dictionary::Create();
    host.tParamaters->SetValue("oldFullScreen", profile->fullScreen);
    // The name field has the keys (AddNameRow).
    host.Focus = host.GetContol("UserName");
}
