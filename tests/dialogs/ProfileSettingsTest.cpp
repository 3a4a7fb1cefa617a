// The player list, the settings, the pause screen and the quit confirmation,
// driven by clicks and keys as a player would, with the display on its
// scripted back end and the sounds on a recording mixer.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuScreensFixture.h"
#include "dialogs/widgets/DialogCheckBox.h"
#include "dialogs/widgets/DialogSlider.h"
#include "platform/desktop/Alert.h"
#include "platform/system/FolderItem.h"
#include "platform/video/DisplayCapture.h"
#include "services/Preferences.h"

using namespace menu_test;
using Lines = std::vector<std::string>;

namespace {

// The menu's window on a display of 1280 x 1024 that has an 800 x 600 mode,
// so that full screen is a real capture.
class ProfileScreensTest : public MenuScreensTest {
protected:
    // Each test starts from the menu fixture, then swaps in the click sounds, a scripted display
    // and its mode list. Clearing the call log last keeps the fixture's own display work out of
    // what the test later checks.
    void SetUp() override {
        MenuScreensTest::SetUp();
        // The shared click sounds are opened from the scratch folder, so a later Play reaches the
        // recording mixer; the save test reads the click's volume back from the mixer's calls.
        sharedSoundEffects::click = OpenAsSoundEffect(sounds.Wav("click.wav", 20));
        sharedSoundEffects::cantClick = OpenAsSoundEffect(sounds.Wav("cantClick.wav", 20));
        display = platform::DisplayCapture::Scripted();
        ASSERT_NE(display, nullptr);
        // The only mode offered is the one kCaptured names, so each capture in these tests records
        // as "Capture 800x600@60 stretched".
        display->modes = {{800, 600, true, 60}};
        display->calls.clear();
    }

    // The captures and releases since the last look.
    Lines DisplayCalls() {
        Lines seen;
        for (const std::string& call : display->calls) {
            // rfind with position 0 is a prefix test: any call starting "Capture" is kept,
            // "Release" must match exactly, and every other call is dropped.
            if (call.rfind("Capture", 0) == 0 || call == "Release") {
                seen.push_back(call);
            }
        }
        // Clearing makes each look a difference since the last one: a second look with nothing
        // done in between returns an empty list, which tests use to show the display was left
        // alone.
        display->calls.clear();
        return seen;
    }

    // Players of these names; the one at `current` is current.
    void Players(const std::vector<std::string>& names, size_t current) {
        // The list is cleared first so it holds exactly these names, in this order. `current` must
        // be below names.size(), since operator[] is not checked. ShowMenu afterwards rebuilds the
        // menu for the new current player.
        SharedGameFunctions::UserProfiles.clear();
        for (const std::string& name : names) {
            MakeProfile(name);
        }
        SharedGameFunctions::CurrentProfile = SharedGameFunctions::UserProfiles[current];
        ShowMenu();
    }
    // This returns the very pointer held in the list, so tests compare it by identity with
    // CurrentProfile.
    std::shared_ptr<UserProfileObject> Player(size_t i) const {
        return SharedGameFunctions::UserProfiles[i];
    }

    // A widget of another class casts to null and fails an expectation without stopping the test,
    // so callers either assert on the result or, like Ticked, treat null as false.
    template <class W>
    std::shared_ptr<W> As(const std::string& name) const {
        auto w = std::dynamic_pointer_cast<W>(Widget(name));
        EXPECT_TRUE(w) << name << " of another class";
        return w;
    }
    bool Ticked(const std::string& box) const {
        const auto b = As<DialogCheckBox>(box);
        return b && b->Value();
    }

    // The file is written anew from here on.
    void ForgetTheFile() { std::filesystem::remove(PrefsFile()); }
    // This only means something after ForgetTheFile: the file then exists only if a save has
    // happened since.
    bool FileWritten() const { return std::filesystem::exists(PrefsFile()); }

    // A screen of the long-lived host over a running day (a recording
    // stand-in for the game core), made current.
    void ShowOverGame(int32_t kind, const std::shared_ptr<Receiver>& game) {
        // While the dialog is built, the game is the current handler, so it becomes the dialog's
        // previous handler and receives the answer. Afterwards the window's own host is made
        // current again, so clicks and keys reach the dialog.
        window->Currenthandler = game;
        window->Dialogs->ShowDialog(kind, nullptr, nullptr);
        window->Currenthandler = window->Dialogs;
    }

    // The current screen's last answer to a recording controller.
    static int32_t LastButton(const Receiver& r) {
        // An empty answer list gives a plain mismatch against the expected button instead of
        // calling back() on an empty vector.
        return r.answers.empty() ? -12345 : r.answers.back()->ButtonID;
    }

    const std::string kCaptured = "Capture 800x600@60 stretched";
    AudioScratchFolder sounds;
    platform::ScriptedDisplayCapture* display = nullptr;
};

}  // namespace

// The player list.

TEST_F(ProfileScreensTest, ThePlayerListByCount) {
    // This is the expected enabled state of each button for a given number of players.
    struct Case {
        size_t count;
        bool newEnabled, renameEnabled, removeEnabled;
    };
    // Rows sit 40 apart, starting at 187.
    const int32_t tops[] = {187, 227, 267, 307};
    // With one player, Rename and Remove are off. With four players, New Player is off. OK is on
    // in every case.
    for (const Case& c : {Case{1, true, false, false}, Case{2, true, true, true},
                          Case{3, true, true, true}, Case{4, false, true, true}}) {
        SCOPED_TRACE(c.count);
        const std::vector<std::string> names = {"Ann", "Bo", "Cy", "Di"};
        // The last player is made current, so the ticked row moves down as the count grows.
        const size_t current = c.count - 1;
        // Iterator arithmetic takes a signed difference, so the count is cast before being added
        // to begin().
        Players({names.begin(), names.begin() + std::ptrdiff_t(c.count)}, current);
        Click("changePlayer");
        ASSERT_EQ(Shows(), C::ChangePlayerDialog);
        EXPECT_EQ(TextOf("sttext0"), "Change Player");
        EXPECT_EQ(Widget("newProfile")->Enabled, c.newEnabled);
        EXPECT_EQ(Widget("rename")->Enabled, c.renameEnabled);
        EXPECT_EQ(Widget("remove")->Enabled, c.removeEnabled);
        EXPECT_TRUE(Widget("OK")->Enabled);
        for (size_t i = 0; i < c.count; ++i) {
            const auto box = As<DialogCheckBox>("profile" + std::to_string(i));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->Caption(), names[i]);
            EXPECT_EQ(box->Left, 96);
            EXPECT_EQ(box->Top, tops[i]);
            EXPECT_EQ(box->Value(), i == current) << i;
        }
        // No row exists past the last player, for example no "profile2" with two players.
        EXPECT_EQ(Current()->GetContol("profile" + std::to_string(c.count)), nullptr);
    }
}

TEST_F(ProfileScreensTest, ABoxChoosesItsPlayerAndBringsTheDisplayToThatPlayersSetting) {
    Players({"Ann", "Bo", "Cy"}, 0);
    Player(0)->fullScreen = false;
    Player(1)->fullScreen = false;
    Player(2)->fullScreen = true;
    Click("changePlayer");

    // Clicking a player's box makes that player current and applies their full-screen setting at
    // once: Cy is full screen, so the display is captured.
    Click("profile2");
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(2));
    EXPECT_EQ((std::vector<bool>{Ticked("profile0"), Ticked("profile1"), Ticked("profile2")}),
              (std::vector<bool>{false, false, true}));
    EXPECT_EQ(DisplayCalls(), Lines{kCaptured}) << "at once, before Done";

    // The ticked box clicked again stays ticked; the display already fits.
    Click("profile2");
    EXPECT_TRUE(Ticked("profile2"));
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(2));
    EXPECT_TRUE(DisplayCalls().empty());

    // Bo is windowed, so switching from Cy releases the captured display.
    Click("profile1");
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(1));
    EXPECT_EQ((std::vector<bool>{Ticked("profile0"), Ticked("profile1"), Ticked("profile2")}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(DisplayCalls(), Lines{"Release"});

    // A press on a box released outside it flips that box alone.
    const auto box0 = Widget("profile0");
    // The press lands on Ann's box but the release is at y 590, far below every row, so the click
    // never completes on the box.
    Current()->MouseDown(box0->CenterX(), box0->CenterY());
    Current()->MouseUp(box0->CenterX(), 590);
    // The box shows ticked, yet the current player and the display stay unchanged.
    EXPECT_TRUE(Ticked("profile0"));
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(1));
    EXPECT_TRUE(DisplayCalls().empty());
}

TEST_F(ProfileScreensTest, TheListShowsTheRowsThatFitAboveItsButtons) {
    // Only a file written elsewhere holds so many: the list shows the first
    // five, above New Player, Rename and Remove, each choosing its own player.
    std::vector<std::string> names;
    // There are twelve players, far more than the rows that fit.
    for (int i = 0; i < 12; ++i) {
        names.push_back("P" + std::to_string(i));
    }
    Players(names, 0);
    Click("changePlayer");
    // Each of the five rows must end at or above the top of the button row.
    const int32_t buttonsTop = Widget("newProfile")->Top;
    for (size_t i = 0; i < 5; ++i) {
        const auto box = As<DialogCheckBox>("profile" + std::to_string(i));
        ASSERT_TRUE(box) << i;
        EXPECT_LE(box->Top + box->Height, buttonsTop) << i;
    }
    EXPECT_EQ(Current()->GetContol("profile5"), nullptr);
    // A later row and then an earlier one are chosen, showing that each visible row picks its own
    // player.
    for (const size_t i : {4u, 1u}) {
        Click("profile" + std::to_string(i));
        EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(i)) << i;
    }
}

TEST_F(ProfileScreensTest, ACurrentPlayerPastTheRowsStandsTickedInTheLastRow) {
    // Seven players in a file written by hand, the seventh current.
    std::string players;
    // Each entry is keyed by its index, with ID "ID-i" and name "Pi".
    for (int i = 0; i < 7; ++i) {
        players += "<key>" + std::to_string(i) + "</key><dict><key>ID</key><string>ID-" +
                   std::to_string(i) + "</string><key>Name</key><string>P" + std::to_string(i) +
                   "</string></dict>";
    }
    // The file names ID-6 as current, so after loading, the seventh player must be current.
    test_files::WriteFile(PrefsFile(),
                          "<?xml version=\"1.0\"?><xmldict version=\"1.1\">"
                          "<key>UserProfiles</key><dict>" +
                              players +
                              "</dict><key>CurrentProfile</key><string>ID-6</string>"
                              "</xmldict>");
    // Reading the handwritten file is what yields seven players, more than the list can show.
    SharedGameFunctions::LoadPrefs();
    ASSERT_EQ(SharedGameFunctions::UserProfiles.size(), 7u);
    ASSERT_EQ(SharedGameFunctions::CurrentProfile, Player(6));
    ShowMenu();
    Click("changePlayer");
    // The first four keep their rows; the fifth row is the current player's.
    const int32_t tops[] = {187, 227, 267, 307};
    for (int i = 0; i < 4; ++i) {
        const auto box = As<DialogCheckBox>("profile" + std::to_string(i));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->Caption(), "P" + std::to_string(i));
        EXPECT_EQ(box->Top, tops[i]);
        EXPECT_FALSE(box->Value());
    }
    const auto current = As<DialogCheckBox>("profile6");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Caption(), "P6");
    // 347 is the fifth row, 307 + 40, taken by the current player's box, which keeps the name
    // "profile6".
    EXPECT_EQ(current->Top, 347);
    EXPECT_TRUE(current->Value());
    // Rows four and five by index are absent, because the fifth row carries the current player's
    // own index instead.
    EXPECT_EQ(Current()->GetContol("profile4"), nullptr);
    EXPECT_EQ(Current()->GetContol("profile5"), nullptr);

    // Another player chosen and the seventh again; then Remove names it.
    Click("profile1");
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(1));
    EXPECT_FALSE(Ticked("profile6"));
    Click("profile6");
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(6));
    EXPECT_TRUE(Ticked("profile6"));
    EXPECT_FALSE(Ticked("profile1"));
    Click("remove");
    // The prompt wraps the name in U+2068 and U+2069 (first-strong isolate and pop directional
    // isolate), with a CR before the opening quote.
    EXPECT_EQ(TextOf("sttext0"), "Are you sure you wish to remove \r\"\u2068P6\u2069\"?");
}

TEST_F(ProfileScreensTest, NewPlayerIsAddedNotCurrentAndSavedAtOnce) {
    Players({"Ann"}, 0);
    Click("changePlayer");
    const DialogHandlerPtr list = Current();
    // The file is removed before anything is done, so a cancelled name dialog can be shown to save
    // nothing.
    ForgetTheFile();

    // Cancelled: the list comes back as it was.
    Click("newProfile");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    Click("Cancel");
    EXPECT_EQ(Current(), list);
    EXPECT_EQ(SharedGameFunctions::UserProfiles.size(), 1u);
    EXPECT_FALSE(FileWritten());

    Click("newProfile");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    // The name dialog runs on a handler other than the list's own.
    EXPECT_NE(Current(), list) << "on a new host";
    EXPECT_EQ(TextOf("sttext0"), "Player's Name");
    // The field opens filled with the system user name.
    EXPECT_EQ(As<DialogEditField>("UserName")->text, SharedGameFunctions::SystemUserName(false));
    As<DialogEditField>("UserName")->text = "Bo";
    // Return accepts the typed name, just as OK does.
    Type(kReturn);

    ASSERT_EQ(SharedGameFunctions::UserProfiles.size(), 2u);
    EXPECT_EQ(Player(1)->Name, "Bo");
    EXPECT_EQ(Player(1)->ID.size(), 36u);
    // Adding a player leaves the current player as they were.
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(0));
    ASSERT_TRUE(FileWritten());
    // The new player's ID must appear in the freshly written file.
    EXPECT_NE(test_files::ReadFile(PrefsFile()).find(Player(1)->ID), std::string::npos);
    // The list is built again on its own host and still answers the menu.
    EXPECT_EQ(Current(), list);
    EXPECT_EQ(Shows(), C::ChangePlayerDialog);
    EXPECT_TRUE(Ticked("profile0"));
    EXPECT_FALSE(Ticked("profile1"));
    // After the rebuild, the list's previous handler is still the window's host, so Done still
    // returns to the menu.
    EXPECT_EQ(list->PreviousHandler.get(), window->Dialogs);
}

TEST_F(ProfileScreensTest, RenameStoresAnyNameAndSaves) {
    Players({"Ann", "Bo"}, 1);
    Click("changePlayer");
    ForgetTheFile();
    Click("rename");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    EXPECT_EQ(As<DialogEditField>("UserName")->text, "Bo");
    // The field is emptied, and the empty name is stored as it is; nothing rejects it.
    As<DialogEditField>("UserName")->text.clear();
    Click("OK");
    EXPECT_EQ(Player(1)->Name, "");
    EXPECT_EQ(Player(0)->Name, "Ann");
    EXPECT_TRUE(FileWritten());
    EXPECT_EQ(Shows(), C::ChangePlayerDialog);
    EXPECT_EQ(As<DialogCheckBox>("profile1")->Caption(), "");
}

// A full disk changes nothing of what the player does: the new name is
// taken and Done greets it; each save that fails is told once.
TEST_F(ProfileScreensTest, WithAFullDiskARenameStillRenamesAndEachFailedSaveIsTold) {
    Players({"Ann", "Bo"}, 1);
    Click("changePlayer");
    ForgetTheFile();
    // From here on, every write fails as if the disk were full.
    platform::FolderItem::FailWritesWith(ENOSPC);
    Click("rename");
    As<DialogEditField>("UserName")->text = "Renamed";
    Click("OK");
    EXPECT_EQ(Player(1)->Name, "Renamed");
    EXPECT_EQ(Shows(), C::ChangePlayerDialog);
    // The rename's save failed and was reported exactly once.
    EXPECT_EQ(platform::Alert::History().size(), 1u);

    // Done saves again, fails again, and adds a second alert, while the menu still greets the new
    // name.
    Click("OK");
    EXPECT_EQ(Shows(), C::MainMenuDialog);
    EXPECT_EQ(TextOf("sttext0"), "Welcome \u2068Renamed\u2069");
    EXPECT_EQ(platform::Alert::History().size(), 2u);
    EXPECT_FALSE(FileWritten());
    // Every check above is an EXPECT, so this reset always runs and later tests write normally.
    platform::FolderItem::FailWritesWith(0);
}

TEST_F(ProfileScreensTest, RemoveAsksFirstThenRemovesTheCurrentPlayer) {
    Players({"Bo", "Ann", "Cy"}, 1);
    // Bo becomes current once Ann is removed. Being windowed, Bo's turn brings no display call,
    // which the check after removal relies on.
    Player(0)->fullScreen = false;
    // The ID is copied because the pointer in slot 1 will belong to Cy after the removal.
    const std::string annID = Player(1)->ID;
    Click("changePlayer");
    const DialogHandlerPtr list = Current();
    ForgetTheFile();

    Click("remove");
    ASSERT_EQ(Shows(), C::MessageBoxDialog);
    EXPECT_EQ(TextOf("sttext0"), "Are you sure you wish to remove \r\"\u2068Ann\u2069\"?");
    EXPECT_EQ(As<DialogButton>("Cancel")->Caption(), "Cancel");
    EXPECT_EQ(As<DialogButton>("OK")->Caption(), "Remove");
    // Escape dismisses the prompt the same way Cancel would, so nothing is removed and nothing is
    // saved.
    Type(kEscape);
    EXPECT_EQ(Current(), list);
    EXPECT_EQ(SharedGameFunctions::UserProfiles.size(), 3u);
    EXPECT_EQ(SharedGameFunctions::CurrentProfile->ID, annID);
    EXPECT_FALSE(FileWritten());

    Click("remove");
    Click("OK");
    ASSERT_EQ(SharedGameFunctions::UserProfiles.size(), 2u);
    EXPECT_EQ(Player(0)->Name, "Bo");
    EXPECT_EQ(Player(1)->Name, "Cy");
    // Removing the current player at index 1 makes the player at index 0 current.
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, Player(0));
    ASSERT_TRUE(FileWritten());
    // Ann's ID must be gone from the rewritten file.
    EXPECT_EQ(test_files::ReadFile(PrefsFile()).find(annID), std::string::npos);
    EXPECT_TRUE(DisplayCalls().empty()) << "the display stays as it was";
    EXPECT_EQ(Current(), list);
    EXPECT_TRUE(Ticked("profile0"));
    EXPECT_EQ(list->PreviousHandler.get(), window->Dialogs);

    // Done saves and the menu greets the player now current.
    ForgetTheFile();
    Click("OK");
    EXPECT_TRUE(FileWritten());
    EXPECT_EQ(Current(), window->Dialogs);
    EXPECT_EQ(Shows(), C::MainMenuDialog);
    EXPECT_EQ(TextOf("sttext0"), "Welcome \u2068Bo\u2069");
}

// A name that turns the direction of what follows it (U+202E, right-to-left
// override; U+2067, right-to-left isolate, both left open) keeps to itself
// in the Remove prompt: the quote and "?" stand where they stand round a
// plain name that looks the same.
TEST_F(ProfileScreensTest, TheRemovePromptKeepsItsQuoteAndQuestionMarkRoundAnyName) {
    // Fonts are loaded so that the prompt's glyphs are actually drawn and the screenshots can
    // differ.
    SharedGameFunctions::LoadFonts();
    // Each call rebuilds the two players and opens a fresh prompt for the second one.
    const auto prompt = [&](const std::string& name) {
        Players({"Bo", name}, 1);
        Click("changePlayer");
        Click("remove");
        EXPECT_EQ(Shows(), C::MessageBoxDialog);
        return Current()->ScreenShot();
    };
    // "Eveabc" is the plain name that looks the same as each of the turning names drawn correctly.
    const platform::PicturePtr plain = prompt("Eveabc");
    for (const char* turning : {"Eve\u202Ecba", "Eve\u2067abc"}) {
        SCOPED_TRACE(turning);
        const platform::PicturePtr shown = prompt(turning);
        int differing = 0;
        // Every pixel of the 800 x 600 screen is compared, and a single differing pixel fails the
        // case.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                differing += shown->Pixel(x, y) != plain->Pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Each addition or removal builds the list again; its backdrop stays the
// menu seen through the overlay once, never darker.
TEST_F(ProfileScreensTest, TheListsBackdropIsTheMenuDimmedOnceHoweverOftenItIsBuiltAgain) {
    Players({"Ann"}, 0);
    Click("changePlayer");
    const DialogHandlerPtr list = Current();
    // Each Return accepts the default name, so two players are added and the list is rebuilt
    // twice.
    for (int i = 0; i < 2; ++i) {
        Click("newProfile");
        Type(kReturn);
    }
    // Removing the current player rebuilds the list a third time and leaves two players.
    Click("remove");
    Click("OK");
    ASSERT_EQ(Current(), list);
    ASSERT_EQ(SharedGameFunctions::UserProfiles.size(), 2u) << "built three times";

    // The menu under the overlay: black, its mask at half.
    const platform::PicturePtr expected = window->Dialogs->ScreenShot();
    // Black with its mask at 0x808080 gives half transparency. Drawing it over the menu's
    // screenshot gives the expected backdrop, dimmed once.
    platform::PicturePtr overlay = Solid(800, 600, 0x000000);
    platform::Graphics half = overlay->MaskGraphics();
    half.ForeColor = 0x808080;
    half.FillRect(0, 0, 800, 600);
    platform::Graphics dim = expected->GetGraphics();
    dim.DrawPicture(*overlay, 0, 0);

    // The list's foreground is drawn into a fresh picture to compare it with the backdrop.
    platform::PicturePtr frame = platform::NewPicture(800, 600);
    platform::Graphics g = frame->GetGraphics();
    list->UpdateForeground(g);
    // Beside the list's frame (75 to 728) the backdrop shows.
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        // These columns lie on both sides of the frame, so each one shows only backdrop.
        for (int x : {0, 20, 40, 74, 729, 760, 799}) {
            differing += frame->Pixel(x, y) != expected->Pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // A pure black pixel would mean the menu was lost under repeated dimming.
    EXPECT_NE(frame->Pixel(20, 300), 0x000000u) << "the menu shows through";
}

// The settings.

TEST_F(ProfileScreensTest, TheSettingsShowTheProfileTheSameFromTheMenuAndFromThePause) {
    Players({"Ann"}, 0);
    Player(0)->effectsVolume = 35;
    Player(0)->musicVolume = 80;
    Player(0)->fullScreen = false;
    Player(0)->useiTunes = true;

    // The receiver stands in for the running game under the pause screen.
    auto receiver = std::make_shared<Receiver>();
    // Each widget is described by its name, position and size, so equal lists mean an identical
    // layout.
    const auto describe = [&]() {
        std::vector<std::string> rows;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            rows.push_back(w->Name + " " + std::to_string(w->Left) + "," + std::to_string(w->Top) +
                           " " + std::to_string(w->Width) + "x" + std::to_string(w->Height));
        }
        return rows;
    };
    Click("options");
    ASSERT_EQ(Shows(), C::CustomizeDialog);
    // Both times the settings answer to the window's own host, not to the game.
    EXPECT_EQ(Current()->PreviousHandler.get(), window->Dialogs);
    const std::vector<std::string> fromMenu = describe();

    ShowOverGame(C::PauseDialog, receiver);
    Click("options");
    ASSERT_EQ(Shows(), C::CustomizeDialog);
    EXPECT_EQ(Current()->PreviousHandler.get(), window->Dialogs);
    EXPECT_EQ(describe(), fromMenu);
    // Twelve widgets are laid out in the same way from either path.
    ASSERT_EQ(fromMenu.size(), 12u);

    EXPECT_EQ(TextOf("sttext0"), "Customize Your settings");
    EXPECT_EQ(As<DialogEditField>("UserName")->text, "Ann");
    // The name field has the keyboard focus on opening.
    EXPECT_EQ(Current()->Focus, Widget("UserName"));
    EXPECT_EQ(Widget("FullScreen")->Top, 227);
    EXPECT_FALSE(Ticked("FullScreen"));
    EXPECT_TRUE(Ticked("iTunes"));
    EXPECT_EQ(As<DialogSlider>("volSlider0")->Value, 35);
    EXPECT_EQ(As<DialogSlider>("volSlider1")->Value, 80);
    EXPECT_EQ(Widget("volSlider0")->Left, 456);
    // The dialog's data holds one entry, the profile's full-screen setting when it opened.
    const platform::DictionaryPtr data = Current()->tParamaters;
    ASSERT_TRUE(data);
    ASSERT_EQ(data->Count(), 1);
    // Lookup's second argument is the value used when the key is missing, so a missing entry would
    // read true and fail.
    EXPECT_FALSE(data->Lookup("oldFullScreen", true).BooleanValue());
}

TEST_F(ProfileScreensTest, TheFullScreenBoxSwitchesAtOnceAndCancelGivesTheProfilesModeBack) {
    Players({"Ann"}, 0);
    Player(0)->fullScreen = false;
    struct Case {
        const char* name;
        int ticks;
        bool byEsc;
        Lines whileOpen;
        Lines onCancel;
    };
    // Each tick switches the display at once. Cancel releases only if the display is left
    // captured; two ticks already end windowed, so Cancel has nothing to undo.
    const Case cases[] = {
        {"tick, Cancel", 1, false, {kCaptured}, {"Release"}},
        {"tick, Esc", 1, true, {kCaptured}, {"Release"}},
        {"tick and untick, Cancel", 2, false, {kCaptured, "Release"}, {}},
        {"nothing, Cancel", 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the menu.
        ShowMenu();
        Click("options");
        ASSERT_EQ(Shows(), C::CustomizeDialog);
        for (int i = 0; i < c.ticks; ++i) {
            Click("FullScreen");
        }
        EXPECT_EQ(DisplayCalls(), c.whileOpen);
        if (c.byEsc) {
            Type(kEscape);
        } else {
            Click("Cancel");
        }
        EXPECT_EQ(DisplayCalls(), c.onCancel);
        EXPECT_EQ(Current(), window->Dialogs);
        // Cancel never touches the stored setting.
        EXPECT_FALSE(Player(0)->fullScreen);
    }
}

TEST_F(ProfileScreensTest, OnADisplayOfTheGamesSizeCancelStillGivesTheWindowBack) {
    // The display already is 800 x 600: full screen needs no mode change (a
    // pseudo capture), and Cancel must still end it.
    display->screenWidth = 800;
    display->screenHeight = 600;
    Players({"Ann"}, 0);
    Player(0)->fullScreen = false;
    Click("options");
    Click("FullScreen");
    // Full screen here is only marked as captured, with no real capture made.
    EXPECT_TRUE(window->myScreenResizer.pSuedoCaptured);
    EXPECT_FALSE(window->myScreenResizer.capturedScreens);
    // Cancel must clear that mark too.
    Click("Cancel");
    EXPECT_FALSE(window->myScreenResizer.pSuedoCaptured);
    EXPECT_TRUE(DisplayCalls().empty()) << "no mode was changed either way";
}

TEST_F(ProfileScreensTest, SaveStoresTheSettingsWritesTheFileAndAnswers) {
    Players({"Ann"}, 0);
    Player(0)->fullScreen = false;
    auto receiver = std::make_shared<Receiver>();
    // With the receiver current while the settings are built on their own host, the Save answer
    // goes to the receiver.
    window->Currenthandler = receiver;
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(&*window);
    host->ShowDialog(C::CustomizeDialog, nullptr, nullptr);
    // The host is then made current so that keys and clicks reach it.
    window->Currenthandler = host;
    ForgetTheFile();

    As<DialogEditField>("UserName")->text.clear();
    // Typing into the emptied field gives "Bo".
    Type("B");
    Type("o");
    Click("FullScreen");
    // Ticking the box captures the display at once, before Save.
    EXPECT_EQ(DisplayCalls(), Lines{kCaptured});
    Click("iTunes");
    // 30 and 70 on a 200-wide slider from 456: 4 + 0.3 x 192 and 4 + 0.7 x 192.
    for (const auto& [slider, x] : {std::pair{"volSlider0", 460 + 58}, {"volSlider1", 460 + 135}}) {
        const auto w = Widget(slider);
        host->MouseDown(x, w->CenterY());
        host->MouseUp(x, w->CenterY());
    }
    EXPECT_EQ(As<DialogSlider>("volSlider0")->Value, 30);
    EXPECT_EQ(As<DialogSlider>("volSlider1")->Value, 70);
    // The sliders took the keys from the field; Return still saves.
    Type(kReturn);

    const auto& profile = *Player(0);
    EXPECT_EQ(profile.Name, "Bo");
    EXPECT_TRUE(profile.fullScreen);
    EXPECT_EQ(profile.effectsVolume, 30);
    EXPECT_EQ(profile.musicVolume, 70);
    EXPECT_TRUE(profile.useiTunes);
    EXPECT_TRUE(FileWritten());
    // Save causes no second capture, because the display already matches the ticked box.
    EXPECT_TRUE(DisplayCalls().empty()) << "the display already follows the box";
    ASSERT_EQ(receiver->answers.size(), 1u);
    EXPECT_EQ(receiver->answers[0]->DialogID, C::CustomizeDialog);
    EXPECT_EQ(receiver->answers[0]->ButtonID, C::ButtonIDOK);
    ASSERT_TRUE(receiver->answers[0]->Parameters);
    EXPECT_EQ(receiver->answers[0]->Parameters->Count(), 1);
    // The answer carries the setting from when the dialog opened (false), not the saved one.
    EXPECT_FALSE(receiver->answers[0]->Parameters->Lookup("oldFullScreen", true).BooleanValue());

    // The next sound effect plays at the saved volume: 30 of 100 is 38 of 128.
    mixer->Calls.clear();
    sharedSoundEffects::click->Play();
    bool heard = false;
    for (const std::string& call : mixer->Calls) {
        // The volume may appear in any of the mixer's calls, so every call is checked.
        heard = heard || call.find(" volume 38") != std::string::npos;
    }
    EXPECT_TRUE(heard);
}

TEST_F(ProfileScreensTest, SaveAfterABoxReleasedOutsideItBringsTheDisplayToTheStoredSetting) {
    Players({"Ann"}, 0);
    Player(0)->fullScreen = false;
    Click("options");
    const auto box = Widget("FullScreen");
    Current()->MouseDown(box->CenterX(), box->CenterY());
    // Released outside the box, the tick shows but the display does not change yet.
    Current()->MouseUp(box->CenterX(), 590);
    EXPECT_TRUE(Ticked("FullScreen"));
    EXPECT_TRUE(DisplayCalls().empty());
    // Save stores the tick and only then brings the display to it.
    Click("Save");
    EXPECT_TRUE(Player(0)->fullScreen);
    EXPECT_EQ(DisplayCalls(), Lines{kCaptured});
    // The menu is built again: its greeting names the player.
    EXPECT_EQ(Current(), window->Dialogs);
    EXPECT_EQ(Shows(), C::MainMenuDialog);
}

// The pause screen and the quit confirmation over a running day.

TEST_F(ProfileScreensTest, ThePauseScreenAnswersTheGameAndComesBackUnchangedFromTheSettings) {
    Players({"Ann"}, 0);
    Player(0)->fullScreen = false;
    // Return answers OK and Escape answers Cancel; each round uses a fresh game so the answer
    // count starts at zero.
    for (const auto& [key, answer] :
         {std::pair{kReturn, C::ButtonIDOK}, std::pair{kEscape, C::ButtonIDCancel}}) {
        auto game = std::make_shared<Receiver>();
        ShowOverGame(C::PauseDialog, game);
        EXPECT_EQ(TextOf("sttext0"), "Game is Paused");
        const auto customize = As<DialogButton>("options");
        EXPECT_EQ(customize->Caption(), "Customize");
        EXPECT_EQ(customize->Left, 300);
        EXPECT_EQ(customize->Top, 195);
        EXPECT_EQ(customize->Width, 200);
        // Resume sits right of centre and Quit left of it.
        EXPECT_EQ(As<DialogButton>("resume")->Left, 409);
        EXPECT_EQ(As<DialogButton>("Quit")->Left, 236);
        Type(key);
        EXPECT_EQ(LastButton(*game), answer);
        EXPECT_EQ(game->answers.size(), 1u);
    }

    auto game = std::make_shared<Receiver>();
    ShowOverGame(C::PauseDialog, game);
    // The widget pointers are copied, so equal vectors later prove the same widgets survive, not
    // merely an equal layout.
    const std::vector<DialogObjectPtr> pauseWidgets = window->Dialogs->MyObjects;
    for (const char* close : {"Save", "Cancel"}) {
        SCOPED_TRACE(close);
        Click("options");
        ASSERT_EQ(Shows(), C::CustomizeDialog);
        // Save and Cancel alike return to the pause screen without rebuilding it.
        Click(close);
        EXPECT_EQ(Current(), window->Dialogs);
        EXPECT_EQ(Shows(), C::PauseDialog);
        EXPECT_EQ(window->Dialogs->MyObjects, pauseWidgets) << "not built again";
        // Opening and closing the settings sends the game nothing.
        EXPECT_TRUE(game->answers.empty());
    }
    Click("resume");
    // The first answer the game receives is Resume, and it comes from the pause dialog.
    EXPECT_EQ(LastButton(*game), C::ButtonIDOK);
    EXPECT_EQ(game->answers[0]->DialogID, C::PauseDialog);
}

TEST_F(ProfileScreensTest, TheQuitConfirmationAsksInThreeLinesAndAnswersTheGame) {
    // The game's own font, which breaks lines at CR.
    SharedGameFunctions::mainTextLarge = std::make_shared<bitMapTextEnginev2>(
        SharedGameFunctions::myFontsFolder().Child("mainText22pt.pwff"));
    // A zero height would mean the font file was not read.
    ASSERT_GT(SharedGameFunctions::mainTextLarge->TextHeight(), 0);
    for (const auto& [key, answer] :
         {std::pair{kReturn, C::ButtonIDOK}, std::pair{kEscape, C::ButtonIDCancel}}) {
        auto game = std::make_shared<Receiver>();
        ShowOverGame(C::QuitConfirmDialog, game);
        EXPECT_EQ(As<DialogButton>("OK")->Caption(), "Quit");
        EXPECT_EQ(As<DialogButton>("Cancel")->Caption(), "Cancel");
        Type(key);
        ASSERT_EQ(game->answers.size(), 1u);
        EXPECT_EQ(game->answers[0]->DialogID, C::QuitConfirmDialog);
        EXPECT_EQ(game->answers[0]->ButtonID, answer);
    }

    // Every line of the message starts at x 96: the leftmost pixel the text
    // changed in each line's band lies just right of 96, none left of it.
    const DialogHandler& host = *window->Dialogs;
    // The message breaks with CR into three lines.
    EXPECT_EQ(TextOf("sttext0"),
              "Are you sure you wish to quit\rSortomatica? Your progress in this\rlevel will be "
              "lost.");
    // The bands below step by the font's line spacing from the title's top at 155.
    const int lineHeight = SharedGameFunctions::mainTextLarge->LineSpacing();
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        int leftmost = 800;
        // Each band covers one line of text.
        for (int y = 155 + line * lineHeight; y < 155 + (line + 1) * lineHeight; ++y) {
            for (int x = 80; x < 400; ++x) {
                // The first column where the cache differs from the static layer is the row's
                // leftmost ink; break then moves on to the next row.
                if (host.BackgroundCache->Pixel(x, y) != host.backgroundImage->Pixel(x, y)) {
                    leftmost = std::min(leftmost, x);
                    break;
                }
            }
        }
        // The ink starts at 96 or a few pixels right of it, never to its left.
        EXPECT_GE(leftmost, 96);
        EXPECT_LE(leftmost, 99);
    }
}
