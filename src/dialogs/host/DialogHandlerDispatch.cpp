// What a released button and an answer from another dialog do: the two
// tables of the dialog host. Where a kind acts on its own, the table calls
// that kind's action (DialogHandlerActions.cpp); "handed on" is the answer
// given to the controller the dialog answers to.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogClickable.h"
#include "screens/ScreenHost.h"

void DialogHandler::handOn(const DialogResponsePtr& r) {
    if (const GameHandlerPtr receiver = PreviousHandler.get()) {
        receiver->DialogResponded(r);
    }
}

void DialogHandler::handleMouseUp(int x, int y) {
    // The release of a press on empty space belongs to no widget, even when
    // an earlier press left one as the focus.
    if (!pressFoundWidget_ || !Focus) {
        return;
    }
    const DialogObjectPtr focus = Focus;
    focus->MouseUP(x, y);
    if (!focus->isWithin(x, y) || !focus->Enabled) {
        return;
    }

    if (const auto* button = dynamic_cast<const DialogClickable*>(focus.get())) {
        const int32_t id = button->ButtonID;
        auto r = std::make_shared<DialogResponse>();
        r->DialogID = WhichDialog;
        r->ButtonID = id;
        if (tParamaters) {
            r->Parameters = tParamaters;
        }
        if (id == ButtonIDCancel) {
            if (WhichDialog == CustomizeDialog) {
                CustomizeDialogRestoreScreen();
            }
            handOn(r);
            return;
        }
        switch (WhichDialog) {
            case UpgradeDialog:
                if (id == ButtonIDBuyConveyer || id == ButtonIDBuyWasher ||
                    id == ButtonIDBuyCompactor || id == ButtonIDBuyStorage) {
                    UpgradeDialogBuy(id);
                } else if (id == ButtonIDOK) {
                    handOn(r);
                }
                UpgradeDialogAdjustEnabled();
                UpgradeDialogRefreshPlant();
                break;
            case LocationMapDialog:
                handOn(r);
                break;
            case CustomizeDialog:
                if (id == ButtonIDOK) {
                    CustomizeDialogSave(r);
                    handOn(r);
                }
                break;
            case PauseDialog:
                if (id == ButtonIDOK) {
                    handOn(r);
                } else if (id == ButtonIDPauseCustomize) {
                    PauseDialogCustomize();
                }
                break;
            case PlayerNameDialog:
                if (id == ButtonIDOK) {
                    PlayerNameDialogDone(r);
                    handOn(r);
                }
                break;
            case ChangePlayerDialog:
                if (id == ButtonIDOK) {
                    ChangePlayerDialogDone();
                } else if (id == ButtonIDNewPlayer || id == ButtonIDRenamePlayer ||
                           id == ButtonIDRemovePlayer) {
                    ChangePlayerDialogOpen(id);
                }
                break;
            case EndOfGameDialog:
                if (id == ButtonIDEnterHighScore) {
                    EndOfGameDialogEnterHighScore();
                } else if (id == ButtonIDLastDayDone) {
                    EndOfGameDialogLastDayDone();
                } else {
                    handOn(r);
                }
                break;
            case MyAwardsDialog:
                if (id == ButtonIDOK) {
                    handOn(r);
                } else {
                    MyAwardsDialogShowAward(id);
                }
                break;
            case HighScoresDialog:
                HighScoresDialogRelease();
                break;
            case MainMenuDialog:
                MainMenuDialogRelease(r);
                break;
            case ImageViewerDialog:
                ImageViewerDialogRelease(r);
                break;
            default:
                // The day intro, the award, the message box, the truck pages,
                // the quit confirmation and any kind without a row.
                handOn(r);
                break;
        }
        return;
    }

    if (auto* box = dynamic_cast<DialogCheckBox*>(focus.get())) {
        if (WhichDialog == ChangePlayerDialog) {
            ChangePlayerDialogCheckBox(*box);
        } else if (WhichDialog == CustomizeDialog) {
            CustomizeDialogCheckBox(*box);
        }
    }
}

void DialogHandler::handleDialogResponse(std::shared_ptr<DialogResponse> r) {
    switch (WhichDialog) {
        case PauseDialog:
            // The settings opened from the pause screen closed: back to it.
            switchBackHere();
            break;
        case ChangePlayerDialog:
            ChangePlayerDialogAnswer(r);
            break;
        case MyAwardsDialog:
            MyAwardsDialogAnswer(r);
            break;
        case EndOfGameDialog:
            EndOfGameDialogAnswer(r);
            break;
        case MainMenuDialog:
            MainMenuDialogAnswer(r);
            break;
        default:
            // Any other kind drops the answer.
            break;
    }
}
