#include "app/ProgramState.h"

#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "audio/sharedSoundEffects.h"
#include "diagnostics/ErrorReporter.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "services/SharedGameFunctions.h"

void ResetProgramState() {
    App::Destroy();
    MenuBar1::Destroy();

    SharedGameFunctions::ResetSharedState();
    sharedSoundEffects::Reset();

    DialogButton::Font.reset();
    DialogButton::normalImage.reset();
    DialogButton::disabledImage.reset();
    DialogButton::pressedImage.reset();
    DialogButton::defaultImage.reset();
    DialogButton::mouseOverImage.reset();
    DialogCheckBox::valueFalseImage.reset();
    DialogCheckBox::valueTrueImage.reset();
    DialogSlider::sliderTrack.reset();
    DialogSlider::sliderKnob.reset();
    DialogEditField::editfieldtrack.reset();

    ErrorReporter::LoggingDisabled = false;
    ErrorReporter::AppName.clear();
    ErrorReporter::AppPublisher.clear();
    ErrorReporter::eMailAddress.clear();
    ErrorReporter::MailServer.clear();
    ErrorReporter::RecordedLogItems = nullptr;
    // Each point is popped by its key, split anywhere at a dot: the reporter
    // joins object and function with one.
    while (!ErrorReporter::DebugPoints().empty()) {
        const std::string key = ErrorReporter::DebugPoints().front().first;
        const size_t dot = key.find('.');
        ErrorReporter::Remove(key.substr(0, dot), dot == std::string::npos ? "" : key.substr(dot + 1));
        if (!ErrorReporter::DebugPoints().empty() && ErrorReporter::DebugPoints().front().first == key) {
            break;  // a key the reporter cannot pop: leave the rest
        }
    }
}
