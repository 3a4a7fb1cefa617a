#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/host/DialogResponse.h"
#include "dialogs/host/PreviousHandlerLink.h"
#include "dialogs/screens/DialogCodes.h"
#include "dialogs/widgets/DialogObject.h"
#include "platform/data/Dictionary.h"
#include "screens/GameHandlerClass.h"

class DialogCheckBox;

// The dialog host: the screen controller that shows one dialog at a time
// over a dimmed picture of the screen it covers. It holds the dialog's
// widgets in add order (the drawing order: the last added lies on top and is
// found first by the pointer), draws them into its three layers, routes the
// pointer and the keys to them, and turns a released button into an answer
// that it acts on itself or hands to the controller the dialog answers to.
//
// Definitions by concern: DialogHandler.cpp (widgets, drawing, pointer and
// keys), DialogHandlerDispatch.cpp (what a release and an answer do),
// DialogHandlerActions.cpp (the kinds' own actions),
// dialogs/screens/DialogHandlerShowDialog.cpp (building a dialog).
class DialogHandler : public GameHandlerClass, public DialogCodes {
public:
    DialogHandler();
    ~DialogHandler() override;

    // The kind shown; every answer carries it.
    int32_t WhichDialog = 0;
    // The widgets in add order; the host owns them.
    std::vector<DialogObjectPtr> MyObjects;
    // The last index the fan-outs, the hit test and the key walk reach: the
    // list's last index once a dialog is built, -1 before and while it builds.
    int32_t MyObjectCount = -1;
    // The previous screen seen through the half-transparent overlay while
    // the dialog is built; the first thing in the static layer, which holds
    // it from then on (createBackground lets go of it).
    platform::PicturePtr LastHandlerScreenShot;
    // The controller the answers go to: the caller of ShowDialog, else the
    // controller current then; callers may set it again afterwards.
    PreviousHandlerLink PreviousHandler{this};
    // The widget that gets keys, drags and the release.
    DialogObjectPtr Focus;
    // The dialog's data, handed back in every answer (may be null).
    platform::DictionaryPtr tParamaters;
    // The widget under the pointer at the last move.
    DialogObjectPtr lastCSO;

    // Gives the host a music player of its own on the window's movie player.
    void Constructor(ScreenHost* window) override;
    // Prepares a dialog of the kind without making the host current (see
    // DialogHandlerShowDialog.cpp). caller null: the window's current
    // controller receives the answers.
    virtual void ShowDialog(int32_t kind, platform::DictionaryPtr data, GameHandlerPtr caller);
    // Carries out one of the main menu's buttons.
    virtual void HandleMainMenuButtonClick(int32_t id);
    // The display went to full screen or left it by other means than the
    // settings' box (the desktop's own request), and the player's setting
    // with it: the box shows it where this host shows the settings.
    void CustomizeDialogShowFullScreen(bool on);

    // The topmost enabled, visible widget whose rectangle holds the point.
    DialogObjectPtr findObject(int32_t x, int32_t y) const;
    // Enables the upgrade shop's buy buttons that can be bought and rewrites
    // its cash line.
    void UpgradeDialogAdjustEnabled();
    // The first widget of that name (any case), over the whole list; null
    // when none has it.
    DialogObjectPtr GetContol(const std::string& name) const;
    // Puts the widget on top of the list and makes this host its parent.
    void Add(DialogObjectPtr obj);
    // Makes the layers. A dialog whose one picture is opaque and covers the
    // screen (the main menu's background, the high scores' board) has that
    // picture for its static layer, not a copy of it: the static layer is
    // only read once made, and the picture hides whatever lies behind it.
    void createBackground() override;
    // Lets go of the dialog built last: its widgets, its layers and the
    // picture of the screen behind it. For a host that is not shown again
    // before ShowDialog builds it a new one.
    void LetGoOfDialog();
    // For a host the plant replaces and nothing shows again: the next
    // picture of its frame (the cross-fade's first) is composed into its own
    // static layer, and the rest of the dialog is let go of at once, before
    // the fade takes the plant's picture.
    void HandOverAtNextScreenShot() { handOver_ = true; }
    platform::PicturePtr ScreenShot() override;

    // The class name and the kind shown.
    const std::string& ScreenName() const override;
    // The mouse-over faces follow the pointer's place now.
    void ComingToFront(int x, int y) override { handleMouseMove(x, y); }
    // Until the first of the widgets the fan-outs reach changes with time.
    double StillForMs() const override;

protected:
    void handleTimerUpdate(double ms) override;
    void handleUpdateForeground(platform::Graphics& g) override;
    void handleMouseUp(int x, int y) override;
    bool handleMouseDown(int x, int y) override;
    void handleMouseDrag(int x, int y) override;
    bool handleKeyDown(const std::string& key) override;
    void handleDialogResponse(std::shared_ptr<DialogResponse> r) override;
    void handleCreateBackground(platform::Graphics& g) override;
    void handleUpdateBackground(platform::Graphics& g) override;
    void handleMouseMove(int x, int y) override;

    // Hands the answer to the controller the dialog answers to (nowhere when
    // there is none).
    void handOn(const DialogResponsePtr& r);
    // Opens a screen on a new host of the same window, answering to the
    // current controller (this host), and cross-fades to it. Nothing without
    // a window.
    void openOnNewHost(int32_t kind, platform::DictionaryPtr data);
    // Cross-fades back to this host.
    void switchBackHere();
    // Whether the window covers the display now (a capture or a pseudo
    // capture); brings it there, or back, when it differs from fullScreen.
    bool displayIsFullScreen() const;
    void bringDisplayTo(bool fullScreen);

    // The kinds' own actions on a release (DialogHandlerActions.cpp).
    // Upgrade shop: buys the piece of the button's kind; after every release
    // the plant's layers are rebuilt.
    virtual void UpgradeDialogBuy(int32_t buttonID);
    virtual void UpgradeDialogRefreshPlant();
    // Settings: Save stores and saves (the answer is handed on after it);
    // Cancel first brings the display back to the profile's setting; the
    // full-screen box switches the display at once.
    virtual void CustomizeDialogSave(const DialogResponsePtr& r);
    virtual void CustomizeDialogRestoreScreen();
    virtual void CustomizeDialogCheckBox(DialogCheckBox& box);
    // Pause screen: "Customize" opens the settings on a new host.
    virtual void PauseDialogCustomize();
    // Name entry: Done puts the typed name into the answer (handed on after).
    virtual void PlayerNameDialogDone(const DialogResponsePtr& r);
    // Player list: Done; New Player, Rename and Remove; a box chooses the
    // current player.
    virtual void ChangePlayerDialogDone();
    virtual void ChangePlayerDialogOpen(int32_t buttonID);
    virtual void ChangePlayerDialogCheckBox(DialogCheckBox& box);
    // End-of-day form: the high-score "Continue" and the last day's "Done".
    virtual void EndOfGameDialogEnterHighScore();
    virtual void EndOfGameDialogLastDayDone();
    // Award list: a thumbnail opens its award's presentation.
    virtual void MyAwardsDialogShowAward(int32_t buttonID);
    // High scores: every button goes back to the main menu.
    virtual void HighScoresDialogRelease();
    // Main menu: the name entry first when there is no profile, else the
    // button's action.
    virtual void MainMenuDialogRelease(const DialogResponsePtr& r);
    // Picture pages: the next page, or after the last the answer handed on.
    virtual void ImageViewerDialogRelease(const DialogResponsePtr& r);

    // The answers of the screens this host opened, by the kind it shows.
    virtual void ChangePlayerDialogAnswer(const DialogResponsePtr& r);
    virtual void MyAwardsDialogAnswer(const DialogResponsePtr& r);
    virtual void EndOfGameDialogAnswer(const DialogResponsePtr& r);
    virtual void MainMenuDialogAnswer(const DialogResponsePtr& r);

private:
    // Empties the widget list; the widgets no longer point back here.
    void clearWidgets();
    // The widget at index i when the fan-outs may reach it, else null.
    DialogObjectPtr reachable(int32_t i) const;
    // Whether the last press found a widget: the drag and the release of a
    // press on empty space go nowhere (Focus stays from an earlier press).
    bool pressFoundWidget_ = false;
    // The kind the screen name was made for.
    mutable int32_t namedKind_ = 0;
    // Notes where the static layer shows the dimmed backdrop and lets go
    // of the backdrop, which the static layer holds from now on.
    void keepBackdropInStaticLayer();
    // The backdrop as ShowDialog dimmed it, only compared: a screen that
    // puts another picture in its place (the truck pages' plant) shows no
    // dimmed backdrop.
    std::weak_ptr<platform::Picture> dimmedBackdrop_;
    // The pixels of the static layer that show the dimmed backdrop as it
    // is (empty when it shows none): a screen shown over this one leaves
    // them alone, so that no screen underneath is dimmed twice.
    std::vector<bool> showsBackdrop_;
    // See HandOverAtNextScreenShot.
    bool handOver_ = false;
};

using DialogHandlerPtr = std::shared_ptr<DialogHandler>;
