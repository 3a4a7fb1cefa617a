// The main menu and the screens it opens: the menu's greeting and column of
// buttons, the first player's name entry, the world map, the high scores and
// the message box, driven by clicks and keys as a player would.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"

using namespace menu_test;

// Each row builds the menu again and reads its two texts. A row with a player makes a new profile
// and makes it current. Profiles are never removed between rows, so each row greets the player of
// that row.
TEST_F(MenuScreensTest, TheMenuGreetsThePlayerOverAColumnOfButtons) {
    struct Greeting {
        const char* player;
        std::string first;
        std::string second;
    };
    // The row without a player must come first. Every later row leaves a current profile behind,
    // and the menu then greets that player instead of giving its first-time hint.
    const Greeting greetings[] = {
        {nullptr, "Welcome to Sortomatica", "Click on \"Play Full Game\" to get started."},
        // The name stands apart from the words (U+2068 ... U+2069); what it
        // turns round (U+202E) ends with it (U+202C).
        {"Ann", "Welcome \u2068Ann\u2069", "if this isn't you, then click on Change Player."},
        {"", "Welcome \u2068\u2069", "if this isn't you, then click on Change Player."},
        {"Eve\u202Ecba", "Welcome \u2068Eve\u202Ecba\u202C\u2069",
         "if this isn't you, then click on Change Player."},
    };
    for (const Greeting& g : greetings) {
        SCOPED_TRACE(g.first);
        // A null player keeps the profiles as they are. An empty name is still a player, so the
        // third row greets an empty name between the two isolate marks.
        if (g.player) {
            MakeProfile(g.player);
        }
        // The menu's texts are built when it is shown, so they reflect the profile current at this
        // moment.
        ShowMenu();
        EXPECT_EQ(TextOf("sttext0"), g.first);
        EXPECT_EQ(TextOf("sttext1"), g.second);
    }

    // The checks below read the last menu built, the one greeting the turned-round name.
    const DialogHandlerPtr menu = Current();
    // Ten widgets in all: the background picture first, and the seven buttons at indexes 3 to 9.
    ASSERT_EQ(menu->MyObjects.size(), 10u);
    const auto background = std::dynamic_pointer_cast<DialogPicture>(menu->MyObjects[0]);
    ASSERT_TRUE(background && background->Image()) << "menubackground.jpg";
    EXPECT_EQ(background->Image()->Width(), 800);

    // Each caption with the ID the button reports. The IDs do not follow the rows: Awards is
    // 2394239 and High Scores is 45.
    const std::vector<std::pair<std::string, int32_t>> buttons = {
        {"Play Full Game", 1}, {"Play Endless Game", 2}, {"Customize", 3}, {"Awards", 2394239},
        {"High Scores", 45},   {"Change Player", 4},     {"Quit", 5}};
    for (size_t row = 0; row < buttons.size(); ++row) {
        SCOPED_TRACE(buttons[row].first);
        const auto button = std::dynamic_pointer_cast<DialogButton>(menu->MyObjects[3 + row]);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Caption(), buttons[row].first);
        EXPECT_EQ(button->ButtonID, buttons[row].second);
        // Rows stand 50 apart from 225, so Quit, row 6, has its top at 525.
        EXPECT_EQ(button->Top, 225 + 50 * int32_t(row));
        const platform::PicturePtr caption =
            DialogButton::Font->asPicture(buttons[row].first, NoWrap);
        ASSERT_TRUE(caption);
        // A button is its caption's width, drawn in the button font without wrapping, plus 60.
        EXPECT_EQ(button->Width, caption->Width() + 60);
        // Buttons are centred on x 240. The half width is taken as a double and converted by
        // platform::toInt, so a 200-wide button has Left 140.
        EXPECT_EQ(button->Left, platform::toInt(240 - button->Width / 2.0));
        // Only Play Full Game is the default, which is why Return starts the full game. No button
        // is Cancel, so Esc presses nothing.
        EXPECT_EQ(button->Default, row == 0);
        EXPECT_FALSE(button->Cancel);
    }
}

// A screen whose one picture is opaque and covers the screen draws its static
// layer from that picture itself: no copy is kept, and the layer holds what a
// copy drawn over the screen would. A screen with a frame of its own keeps its
// own static layer.
TEST_F(MenuScreensTest, AScreenCoveredByOnePictureKeepsNoCopyOfIt) {
    // With a current profile, each button opens its own screen at once, without the name entry
    // first.
    MakeProfile("Ann");
    struct Case {
        const char* button;  // from the main menu; none for the menu itself
        int32_t shows;
        bool shared;
    };
    // Only the Customize screen keeps a static layer of its own rather than its picture's image.
    const Case cases[] = {
        {nullptr, C::MainMenuDialog, true},
        {"HighScores", C::HighScoresDialog, true},
        {"endlessGame", C::LocationMapDialog, true},
        {"options", C::CustomizeDialog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "main menu");
        // Click looks widgets up on the current screen, so each case starts again from a freshly
        // shown menu.
        ShowMenu();
        if (c.button) {
            Click(c.button);
        }
        ASSERT_EQ(Shows(), c.shows);
        const DialogHandlerPtr host = Current();
        ASSERT_TRUE(host->backgroundImage);
        std::shared_ptr<DialogPicture> covering;
        // The covering picture is found by its position at (0, 0) and its 800 width. If several
        // match, the last one wins.
        for (const DialogObjectPtr& w : host->MyObjects) {
            auto picture = std::dynamic_pointer_cast<DialogPicture>(w);
            if (picture && picture->Left == 0 && picture->Top == 0 && picture->Image() &&
                picture->Image()->Width() == 800) {
                covering = picture;
            }
        }
        // Sharing is checked by pointer: the host's static layer must be the very picture object
        // the widget shows.
        EXPECT_EQ(covering && host->backgroundImage == covering->Image(), c.shared);
        if (c.shared && covering) {
            // A fresh 800 x 600 picture with the cover drawn at (0, 0). Every pixel must equal the
            // shared layer.
            platform::Picture copy(800, 600);
            copy.GetGraphics().DrawPicture(*covering->Image(), 0, 0);
            int differ = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    // Each comparison adds 1 when the pixels differ and 0 when they match, so any
                    // difference leaves the total above zero.
                    differ += copy.Pixel(x, y) != host->backgroundImage->Pixel(x, y);
                }
            }
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST_F(MenuScreensTest, ReturnPlaysTheFullGameAndEscDoesNothing) {
    // Level 2, day 3, with the tutorial already seen, so Return starts that day and not the
    // tutorial a new player gets.
    MakeProfile("Ann", 2, 3)->seenTutorial = true;
    ShowMenu();
    // Esc finds no Cancel button on the menu. Nothing starts, no switch is asked for, and quitCode
    // keeps the -1 that MenuWindow starts with.
    Type(kEscape);
    EXPECT_EQ(Started(), nullptr);
    EXPECT_TRUE(window->switches.empty());
    EXPECT_EQ(window->quitCode, -1);

    Type(kReturn);
    // The day comes from the profile: Level 2 picks the level, and subLevel 3 picks the day within
    // it.
    EXPECT_EQ(Started(), window->Game->AvailableLevels[2]->SubLevels[3]);
    // The day intro is current at once, over the plant, answering to it.
    EXPECT_EQ(Shows(), C::BeginningOfGameDialog);
    // The intro is on the game's own dialog host, not the menu's. It became current without any
    // entry in switches.
    EXPECT_NE(window->Currenthandler, window->Dialogs);
    EXPECT_EQ(Current()->PreviousHandler.get(), window->Game);
    EXPECT_TRUE(window->switches.empty());
}

TEST_F(MenuScreensTest, WithoutAPlayerQuitEndsTheGameAndAsksNothing) {
    // With no player, Quit calls Quit(0) straight away: no name entry and no switch.
    Click("quit");
    EXPECT_EQ(window->quitCode, 0);
    EXPECT_TRUE(window->switches.empty());
    EXPECT_EQ(window->Currenthandler, window->Dialogs);
}

TEST_F(MenuScreensTest, WithoutAPlayerTheNameComesFirstAndDoneMakesTheSavedFirstPlayer) {
    // Without a player, a button that needs one first opens the name entry, through one switch
    // with immediate false.
    Click("careerGame");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    ASSERT_EQ(window->switches.size(), 1u);
    EXPECT_FALSE(window->switches[0].second) << "a cross-fade";
    EXPECT_EQ(Current()->PreviousHandler.get(), window->Dialogs);
    EXPECT_EQ(TextOf("sttext0"), "Please Enter Your Name");
    const auto field = std::dynamic_pointer_cast<DialogEditField>(Widget("UserName"));
    ASSERT_TRUE(field);
    // The field starts filled with the system user's name. It is cleared below so that the three
    // keys spell "Ann".
    EXPECT_EQ(field->text, SharedGameFunctions::SystemUserName(false));
    EXPECT_EQ(Current()->Focus, field);

    field->text.clear();
    for (const char* key : {"A", "n", "n"}) {
        Type(key);
    }
    // Return presses the name entry's default button and accepts the name.
    Type(kReturn);

    ASSERT_EQ(SharedGameFunctions::UserProfiles.size(), 1u);
    const auto profile = SharedGameFunctions::UserProfiles[0];
    EXPECT_EQ(SharedGameFunctions::CurrentProfile, profile);
    EXPECT_EQ(profile->Name, "Ann");
    // 36 characters, the length of a GUID in its usual text form with hyphens.
    EXPECT_EQ(profile->ID.size(), 36u);
    // On disk already, and the menu current without a fade.
    const std::string file = test_files::ReadFile(PrefsFile());
    EXPECT_NE(file.find("Ann"), std::string::npos);
    EXPECT_NE(file.find(profile->ID), std::string::npos);
    // Still only the switch that opened the name entry: accepting the name asks for no second one.
    EXPECT_EQ(window->switches.size(), 1u);
    // The button pressed first is carried out: a new player's first day is
    // the tutorial, its pages current at once over the plant.
    ASSERT_NE(Started(), nullptr);
    EXPECT_EQ(Started()->Name, "Tutorial");
    // The tutorial is a day of the first level.
    EXPECT_EQ(Started()->Level.lock(), window->Game->AvailableLevels[0]);
    EXPECT_EQ(Shows(), C::ImageViewerDialog);
    EXPECT_EQ(Current()->PreviousHandler.get(), window->Game);
    // The menu is not seen again until it is built again: the day let it go.
    EXPECT_TRUE(window->Dialogs->MyObjects.empty());
    EXPECT_EQ(window->Dialogs->GetContol("sttext0"), nullptr);
}

TEST_F(MenuScreensTest, DoneOnTheFirstNameOpensTheScreenOfTheButtonPressed) {
    const std::pair<std::string, int32_t> cases[] = {{"endlessGame", C::LocationMapDialog},
                                                     {"HighScores", C::HighScoresDialog},
                                                     {"awards", C::MyAwardsDialog}};
    for (const auto& [button, kind] : cases) {
        SCOPED_TRACE(button);
        // Both the list and the current profile are cleared, so each press meets the name entry
        // again.
        SharedGameFunctions::UserProfiles.clear();
        SharedGameFunctions::CurrentProfile = nullptr;
        ShowMenu();
        Click(button);
        ASSERT_EQ(Shows(), C::PlayerNameDialog);
        // OK keeps the suggested system user's name and still makes the profile.
        Click("OK");
        EXPECT_EQ(Shows(), kind);
        // These screens answer to the menu host, unlike a started day, which answers to the game
        // core.
        EXPECT_EQ(Current()->PreviousHandler.get(), window->Dialogs);
        EXPECT_TRUE(SharedGameFunctions::CurrentProfile);
    }
}

TEST_F(MenuScreensTest, CancelOnTheFirstNameGoesBackAndTheNextPressAsksAgain) {
    Click("endlessGame");
    ASSERT_EQ(Shows(), C::PlayerNameDialog);
    Type(kEscape);
    EXPECT_EQ(window->Currenthandler, window->Dialogs);
    EXPECT_FALSE(window->switches.back().second) << "a cross-fade back";
    EXPECT_FALSE(SharedGameFunctions::CurrentProfile);
    EXPECT_TRUE(SharedGameFunctions::UserProfiles.empty());
    // Cancelling leaves no profile in memory and writes no preferences file.
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));

    // A different button still asks for the name, since no player was made.
    Click("HighScores");
    EXPECT_EQ(Shows(), C::PlayerNameDialog);
}

// The name entry on a host of its own, with a Receiver as the caller that collects the answers.
TEST_F(MenuScreensTest, TheNameEntrysTitleAndItsAnswerInTheCallersDictionary) {
    auto caller = std::make_shared<Receiver>();
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(&*window);
    window->Currenthandler = host;

    platform::DictionaryPtr data = platform::Dictionary::Create();
    data->SetValue("Name", "Bob");
    // No "Title" key, so the default title shows.
    host->ShowDialog(C::PlayerNameDialog, data, caller);
    EXPECT_EQ(TextOf("sttext0"), "Player's Name");

    data->SetValue("Title", "You Set a New High Score");
    data->SetValue("ButtonID", 48);
    // The same dictionary is reopened, now with a Title and a ButtonID of the caller's own.
    host->ShowDialog(C::PlayerNameDialog, data, caller);
    EXPECT_EQ(TextOf("sttext0"), "You Set a New High Score");
    // Char 8 is Backspace. It takes the last letter off "Bob", and "x" follows, giving "Box". OK
    // then writes the name back into the caller's own dictionary.
    Type(std::string(1, char(8)));
    Type("x");
    Click("OK");
    ASSERT_EQ(caller->answers.size(), 1u);
    EXPECT_EQ(caller->answers[0]->ButtonID, C::ButtonIDOK);
    EXPECT_EQ(caller->answers[0]->Parameters, data);
    EXPECT_EQ(data->Value("Name").StringValue(), "Box");
    // The caller's ButtonID key comes back untouched, even though the answer's ButtonID is
    // ButtonIDOK.
    EXPECT_EQ(data->Value("ButtonID").IntegerValue(), 48);
}

TEST_F(MenuScreensTest, TheWorldMapShowsTheLocationsReached) {
    const auto profile = MakeProfile("Ann");
    struct Case {
        int32_t level;
        std::vector<std::string> names;
    };
    const std::vector<std::string> all = {"Hawaii", "New York", "Leipzig", "Taipei", "Sydney"};
    // Level 0 has reached Hawaii only. Level 4 shows all five places, and level 9 still shows
    // five.
    const Case cases[] = {{0, {"Hawaii"}}, {4, all}, {9, all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile->Level = c.level;
        ShowMenu();
        Click("endlessGame");
        ASSERT_EQ(Shows(), C::LocationMapDialog);
        std::vector<std::string> names;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            if (const auto place = std::dynamic_pointer_cast<DialogPictureButton>(w)) {
                // Each place's ButtonID is its index among the picture buttons, in the order they
                // appear.
                EXPECT_EQ(place->ButtonID, int32_t(names.size()));
                EXPECT_TRUE(place->normalImage) << place->Name << ": locationButton.png";
                names.push_back(place->Name);
            }
        }
        EXPECT_EQ(names, c.names);
    }
    // Widget reads the current screen, which is the last case's map at level 9.
    const DialogObjectPtr hawaii = Widget("Hawaii");
    EXPECT_EQ(std::vector<int32_t>({hawaii->Left, hawaii->Top, hawaii->Width, hawaii->Height}),
              std::vector<int32_t>({0, 258, 150, 100}));
    EXPECT_EQ(TextOf("sttext0"), "Choose A Location To Play");
}

TEST_F(MenuScreensTest, OnTheWorldMapAPlaceStartsTheEndlessGameAndEscGoesBack) {
    // Level 4 so that every place, New York among them, is on the map.
    MakeProfile("Ann", 4);
    Click("endlessGame");
    ASSERT_EQ(Shows(), C::LocationMapDialog);
    const DialogHandlerPtr map = Current();
    // Return on the map leaves it current and starts nothing. Esc then goes back to the menu.
    Type(kReturn);
    EXPECT_EQ(Current(), map) << "Return does nothing";
    EXPECT_EQ(Started(), nullptr);

    Type(kEscape);
    EXPECT_EQ(window->Currenthandler, window->Dialogs);
    EXPECT_EQ(Started(), nullptr);

    Click("endlessGame");
    // The switch count is taken after the map opens, to show that picking a place adds none.
    const size_t switches = window->switches.size();
    Click("New York");
    ASSERT_TRUE(Started());
    EXPECT_TRUE(Started()->isFreePlay);
    // New York is the second place, ButtonID 1. It starts an endless day of AvailableLevels[1].
    EXPECT_EQ(Started()->Level.lock(), window->Game->AvailableLevels[1]);
    EXPECT_EQ(window->switches.size(), switches) << "no way back through the menu";
}

TEST_F(MenuScreensTest, TheHighScoresShowBothTablesAndEveryWayOutLeadsToTheMenu) {
    MakeProfile("Ann");
    // The endless table's top score is raised to 12000 and the table cut to six rows, so rows 6 to
    // 9 must show empty.
    SharedGameFunctions::highScoreEndless[0]->Score = 12000;
    SharedGameFunctions::highScoreEndless.resize(6);
    // The money sign of a euro locale.
    SharedGameFunctions::IntCurrencyCode = "€";
    const std::string sign = "€";
    // Three ways out: a click on cancel, Esc and Return. Each must reach returnToMainMenu once and
    // leave the rebuilt main menu current.
    for (const std::string& key : {std::string("click"), kEscape, kReturn}) {
        SCOPED_TRACE(key);
        ShowMenu();
        Click("HighScores");
        ASSERT_EQ(Shows(), C::HighScoresDialog);
        EXPECT_EQ(Current()->MyObjects.size(), 45u);
        EXPECT_EQ(TextOf("sttext0"), "Top Recyclers");
        // A name stands apart in its own direction, as everywhere.
        EXPECT_EQ(TextOf("career0"), "\u2068Bottle Baron\u2069");
        // The career table's scores run from 10000 at the top to 500 in the tenth row.
        EXPECT_EQ(TextOf("careerScore0"), sign + "10000");
        EXPECT_EQ(TextOf("careerScore9"), sign + "500");
        EXPECT_EQ(TextOf("endless0"), "\u2068Bottle Baron\u2069");
        EXPECT_EQ(TextOf("endlessScore0"), sign + "12000");
        // A short table shows its missing rows empty.
        EXPECT_EQ(TextOf("endless6"), "");
        EXPECT_EQ(TextOf("endlessScore9"), "");
        EXPECT_EQ(Widget("endlessScore0")->Left, 416);
        // Rows stand 38 apart from 165, so row 9 has its top at 507.
        EXPECT_EQ(Widget("careerScore9")->Top, 165 + 38 * 9);

        const int menus = window->menus;
        if (key == "click") {
            Click("cancel");
        } else {
            Type(key);
        }
        EXPECT_EQ(window->menus, menus + 1);
        EXPECT_EQ(window->Currenthandler, window->Dialogs);
        EXPECT_EQ(window->Dialogs->WhichDialog, C::MainMenuDialog);
    }
}

TEST_F(MenuScreensTest, TheMessageBoxsButtonsAndItsAnswers) {
    struct Case {
        const char* what;
        std::optional<bool> cancel;
        std::vector<std::pair<std::string, int32_t>> buttons;  // caption, left
    };
    // Without the "cancel" key, or with it false, a single OK button sits at 322. With it true,
    // Cancel sits at 236 and OK at 409.
    const Case cases[] = {
        {"message alone", std::nullopt, {{"OK", 322}}},
        {"cancel True", true, {{"Cancel", 236}, {"OK", 409}}},
        {"cancel False", false, {{"OK", 322}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto caller = std::make_shared<Receiver>();
        auto host = std::make_shared<DialogHandler>();
        host->Constructor(&*window);
        window->Currenthandler = host;
        platform::DictionaryPtr data = platform::Dictionary::Create();
        data->SetValue("Message", "Remove \"Ann\"?");
        if (c.cancel) {
            // The key is set only when the case gives it, so the first row checks its absence.
            data->SetValue("cancel", *c.cancel);
        }
        // The caller's ButtonID of 49 must survive every answer.
        data->SetValue("ButtonID", 49);
        host->ShowDialog(C::MessageBoxDialog, data, caller);
        EXPECT_EQ(TextOf("sttext0"), "Remove \"Ann\"?");

        std::vector<std::pair<std::string, int32_t>> shown;
        for (const DialogObjectPtr& w : host->MyObjects) {
            if (const auto button = std::dynamic_pointer_cast<DialogButton>(w)) {
                shown.emplace_back(button->Caption(), button->Left);
                EXPECT_EQ(button->Top, 285);
            }
        }
        EXPECT_EQ(shown, c.buttons);

        // Esc answers Cancel only when there is a Cancel button. The single-button box ignores it.
        Type(kEscape);
        if (c.buttons.size() == 1) {
            EXPECT_TRUE(caller->answers.empty()) << "Esc on the single box";
        } else {
            ASSERT_EQ(caller->answers.size(), 1u);
            EXPECT_EQ(caller->answers[0]->ButtonID, C::ButtonIDCancel);
        }
        // Return answers OK in every case. That leaves two answers with a Cancel button and one
        // without.
        Type(kReturn);
        ASSERT_FALSE(caller->answers.empty());
        EXPECT_EQ(caller->answers.back()->ButtonID, C::ButtonIDOK);
        for (const DialogResponsePtr& r : caller->answers) {
            EXPECT_EQ(r->DialogID, C::MessageBoxDialog);
            EXPECT_EQ(r->Parameters, data);
            EXPECT_EQ(data->Value("ButtonID").IntegerValue(), 49);
        }
    }
}
