// The award screens: a presentation records its award and saves at once;
// My Awards lays the won awards out on their grid slots, opens a
// presentation from a thumbnail and takes the player back to the same grid.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "audio/MusicPlayerInterface.h"
#include "platform/graphics/ImageFile.h"
#include "services/AwardObject.h"

using namespace menu_test;

namespace {

// Starts every test on the main menu with one profile, Ann, whose award dictionary the helpers
// change; Awards reads the shared SharedGameFunctions list, which the first test expects to hold
// 20 awards.
class AwardScreensTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        profile = MakeProfile("Ann");
        ShowMenu();
    }

    const std::vector<std::shared_ptr<AwardObject>>& Awards() const {
        return SharedGameFunctions::availableAwards;
    }
    // Marks an award as won by setting its Name key to true in the profile's awards, without
    // presenting it.
    void Win(size_t index) { profile->myAwards->SetValue(Awards().at(index)->Name, true); }

    // The presentation of the award on the long-lived host.
    DialogHandlerPtr Present(const std::shared_ptr<AwardObject>& award) {
        platform::DictionaryPtr data = platform::Dictionary::Create();
        data->SetValue("Award", award);
        window->Dialogs->ShowDialog(C::AwardWonDialog, data, nullptr);
        // The presentation goes on window->Dialogs with no handler to answer to; making that host
        // current is what lets TextOf, Widget and Click reach the presentation.
        window->Currenthandler = window->Dialogs;
        return window->Dialogs;
    }
    // An award of the test's own, with a large picture of that size (none
    // for a size of 0).
    std::shared_ptr<AwardObject> OwnAward(int width, int height) {
        platform::FolderItem image;
        // A width of 0 leaves the default FolderItem, so the award has no large picture.
        if (width > 0) {
            const std::string path = (configHome / "ownLarge.png").string();
            // The picture is written as a PNG of one solid colour under configHome, so the test
            // can read that colour back at the picture's centre.
            EXPECT_TRUE(platform::ImageFile::WritePng(*Solid(width, height, 0xE8C440), path));
            image = platform::FolderItem(path);
        }
        return std::make_shared<AwardObject>("ownAward", "Own Title", "Own", "Own Message", 0, 1,
                                             image, platform::FolderItem());
    }
    // The picture buttons of the current screen, in the order of its objects; on My Awards these
    // are the thumbnails, in award-list order, so index 0 is the first won award in that list.
    std::vector<std::shared_ptr<DialogPictureButton>> Thumbnails() const {
        std::vector<std::shared_ptr<DialogPictureButton>> found;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            if (auto button = std::dynamic_pointer_cast<DialogPictureButton>(w)) {
                found.push_back(button);
            }
        }
        return found;
    }
    // A full press and release at one point, for widgets found by position rather than by name;
    // the host is read once, so both events go to the same screen even if the press changes the
    // current one.
    void ClickAt(int x, int y) {
        const DialogHandlerPtr host = Current();
        host->MouseDown(x, y);
        host->MouseUp(x, y);
    }
    void OpenMyAwards() {
        Click("Awards");
        ASSERT_EQ(Shows(), C::MyAwardsDialog);
    }

    std::shared_ptr<UserProfileObject> profile;
};

std::vector<int32_t> BoundsOf(const DialogObject& w) {
    return {w.Left, w.Top, w.Width, w.Height};
}

}  // namespace

TEST_F(AwardScreensTest, APresentationRecordsTheAwardSavesAndPlaysTheFanfare) {
    // The grid test below lays out exactly 20 thumbnails, four rows of five.
    ASSERT_EQ(Awards().size(), 20u);
    const DialogHandlerPtr host = Present(Awards()[4]);
    // Showing the presentation alone records award 4 and writes it to the preferences file, with
    // no button pressed.
    EXPECT_TRUE(profile->myAwards->HasKey(Awards()[4]->Name));
    EXPECT_TRUE(prefs_test::ReadFile(PrefsFile()).find(Awards()[4]->Name) != std::string::npos);
    EXPECT_EQ(TextOf("title"), Awards()[4]->Title);
    EXPECT_EQ(TextOf("Message"), Awards()[4]->Message);
    const auto ok = std::dynamic_pointer_cast<DialogButton>(Widget("OK"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(BoundsOf(*ok), std::vector<int32_t>({322, 480, 150, 31}));
    // With both Default and Cancel set, Return and Esc each press OK, as the last test shows.
    EXPECT_TRUE(ok->Default && ok->Cancel);
    EXPECT_EQ(ok->ButtonID, C::ButtonIDOK);

    const MusicPlayerInterface& player = *host->MusicPlayer;
    ASSERT_TRUE(player.IntCurrentSong);
    EXPECT_EQ(player.IntCurrentSong->Name(), "awardWon.mp3");
    EXPECT_TRUE(player.IntCurrentSong->Exists());
    // The fanfare plays once rather than looping.
    EXPECT_EQ(player.IntCurrentLoopingType, MusicPlayerInterface::LoopingTypeOnce);
    EXPECT_EQ(player.Status, MusicPlayerInterface::MusicStatusPlaying);
}

TEST_F(AwardScreensTest, TheLargePictureIsCentredAndAnAwardWithoutOneShowsOnlyItsLines) {
    // A 300 by 200 picture is centred across the 800-wide screen: Left = (800 - 300) / 2 = 250.
    Present(OwnAward(300, 200));
    ASSERT_EQ(Current()->MyObjects.size(), 5u);
    // Object 1 is the picture; without one, the other four objects keep their order, as the second
    // half shows.
    const auto picture = std::dynamic_pointer_cast<DialogPicture>(Current()->MyObjects[1]);
    ASSERT_TRUE(picture && picture->Image());
    EXPECT_EQ(BoundsOf(*picture), std::vector<int32_t>({250, 200, 300, 200}));
    // The picture's centre pixel reads back the colour written by OwnAward.
    EXPECT_EQ(picture->Image()->Pixel(150, 100), 0xE8C440u);

    // This is presented on the same long-lived host and replaces the first presentation's widgets.
    Present(OwnAward(0, 0));
    std::vector<std::string> names;
    for (const DialogObjectPtr& w : Current()->MyObjects) {
        names.push_back(w->Name);
    }
    EXPECT_EQ(names, std::vector<std::string>({"", "title", "Message", "OK"}));
    // An award that is not in the shared list is still recorded by its name.
    EXPECT_TRUE(profile->myAwards->HasKey("ownAward"));
}

TEST_F(AwardScreensTest, PresentingAnAwardAlreadyHeldStillWritesThePreferences) {
    Win(2);
    const int held = profile->myAwards->Count();
    // Deleting the file first means that finding it afterwards proves the presentation wrote it
    // again, even though the count did not change.
    std::filesystem::remove(PrefsFile());
    Present(Awards()[2]);
    EXPECT_EQ(profile->myAwards->Count(), held);
    EXPECT_TRUE(std::filesystem::exists(PrefsFile()));
}

TEST_F(AwardScreensTest, MyAwardsShowsOnlyWonAwardsOnTheirSlots) {
    OpenMyAwards();
    // With nothing won, only the title, the Done button and one more object are shown.
    EXPECT_EQ(Current()->MyObjects.size(), 3u) << "nothing won yet";
    EXPECT_EQ(TextOf("sttext0"), "My Awards");
    const auto done = std::dynamic_pointer_cast<DialogButton>(Widget("cancel"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Caption(), "Done");
    EXPECT_TRUE(done->Default && done->Cancel);
    Click("cancel");

    Win(7);
    // A key no award has shows nothing.
    profile->myAwards->SetValue("noSuchAward", true);
    OpenMyAwards();
    // Award 7 adds two objects, a thumbnail and its caption; the key with no award adds none.
    ASSERT_EQ(Current()->MyObjects.size(), 5u);
    const auto thumbnail = std::dynamic_pointer_cast<DialogPictureButton>(Current()->MyObjects[3]);
    ASSERT_TRUE(thumbnail && thumbnail->normalImage);
    // Award 7 sits in row 1, column 2 of five: Left = 49 + 140 * 2 = 329 and Top = 105 + 110 * 1 =
    // 215; its ID is 1980 + 7.
    EXPECT_EQ(BoundsOf(*thumbnail), std::vector<int32_t>({329, 215, 130, 92}));
    EXPECT_EQ(thumbnail->ButtonID, 1987);
    const auto caption = std::dynamic_pointer_cast<DialogText>(Current()->MyObjects[4]);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Name, "awardLabel");
    EXPECT_EQ(caption->Text(), Awards()[7]->shortMessage);
    // The caption starts 65 below the thumbnail's top, at 280, with the same Left and Width.
    EXPECT_EQ(BoundsOf(*caption), std::vector<int32_t>({329, 280, 130, 30}));
    Click("cancel");

    // With every award won, the grid holds one thumbnail per award, each on the slot for its index
    // in the list.
    for (size_t k = 0; k < Awards().size(); ++k) {
        Win(k);
    }
    OpenMyAwards();
    const auto thumbnails = Thumbnails();
    ASSERT_EQ(thumbnails.size(), 20u);
    for (int32_t k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const int32_t row = k / 5;
        const int32_t column = k % 5;
        // Row 0 starts one pixel further left than the other rows. For example, k = 6 is row 1,
        // column 1: Left = 49 + 140 = 189 and Top = 215.
        EXPECT_EQ(thumbnails[size_t(k)]->Left, (row == 0 ? 48 : 49) + 140 * column);
        EXPECT_EQ(thumbnails[size_t(k)]->Top, 105 + 110 * row);
        EXPECT_EQ(thumbnails[size_t(k)]->ButtonID, 1980 + k);
    }
}

TEST_F(AwardScreensTest, AThumbnailOpensItsAwardAndOkReturnsToTheSameGrid) {
    Win(3);
    Win(7);
    OpenMyAwards();
    const DialogHandlerPtr grid = Current();
    const std::vector<DialogObjectPtr> widgets = grid->MyObjects;
    // Awards 3 and 7 are won, so the first thumbnail is award 3, with ID 1980 + 3.
    const auto thumbnail = Thumbnails().at(0);
    ASSERT_EQ(thumbnail->ButtonID, 1983);
    // Removing the file shows that opening an award already held from the grid saves again.
    std::filesystem::remove(PrefsFile());

    ClickAt(thumbnail->Left + 10, thumbnail->Top + 10);
    ASSERT_EQ(Shows(), C::AwardWonDialog);
    EXPECT_NE(Current(), grid);
    // The presentation opens on its own host, which keeps the grid as the screen to go back to.
    EXPECT_EQ(Current()->PreviousHandler.get(), grid);
    EXPECT_EQ(TextOf("title"), Awards()[3]->Title);
    EXPECT_TRUE(std::filesystem::exists(PrefsFile()));

    Click("OK");
    EXPECT_EQ(Current(), grid);
    // OK leaves the grid current with the very same widget pointers, so the grid is not built
    // again.
    EXPECT_EQ(grid->MyObjects, widgets);
    EXPECT_EQ(window->menus, 0);

    // Done on the grid goes back to the main menu, shown on the long-lived host.
    Click("cancel");
    EXPECT_EQ(Shows(), C::MainMenuDialog);
    EXPECT_EQ(Current(), window->Dialogs);
}

TEST_F(AwardScreensTest, EscAndReturnPressOkAndDone) {
    Win(3);
    OpenMyAwards();
    const DialogHandlerPtr grid = Current();
    const auto thumbnail = Thumbnails().at(0);
    ClickAt(thumbnail->Left + 10, thumbnail->Top + 10);
    ASSERT_EQ(Shows(), C::AwardWonDialog);
    // Esc presses OK, the presentation's Cancel button, and returns to the grid.
    Type(kEscape);
    EXPECT_EQ(Current(), grid);
    ClickAt(thumbnail->Left + 10, thumbnail->Top + 10);
    ASSERT_EQ(Shows(), C::AwardWonDialog);
    Type(kReturn);
    EXPECT_EQ(Current(), grid);
    // On the grid, Return presses Done, its Default button.
    Type(kReturn);
    EXPECT_EQ(Shows(), C::MainMenuDialog);
}
