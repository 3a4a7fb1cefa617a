/*
 * Returns program-wide state to how it is at start, in one pass: the application and menu bar are
 * destroyed first, then the shared game services, the sounds, the dialog widgets' shared font and
 * pictures, the plant objects' shared data and the diagnostics are each reset.
 */
#include "app/ProgramState.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "audio/sharedSoundEffects.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/MachineInformation.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogEditField.h"
#include "dialogs/widgets/DialogSlider.h"
#include "objects/ConveyerObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "services/SharedGameFunctions.h"
#include "services/XMLDictionary.h"

void ResetProgramState() {
    App::Destroy();
    MenuBar1::Destroy();

    SharedGameFunctions::ResetSharedState();
    XMLDictionary::ResetPreferencesFiles();
    sharedSoundEffects::Reset();

    // These static pointers are filled again by the main window's Open, so clearing them here lets
    // the next run load its own.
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

    TrashProcessor::ResetShared();
    ConveyerObject::ResetShared();
    TruckObject::ResetShared();
    StorageObject::ResetShared();

    ErrorReporter::ResetState();
    MachineInformation::ResetShared();
}
