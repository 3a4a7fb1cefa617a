// The upgrade shop of an endless day: which buy buttons can be pressed,
// what a press shows on the plant and costs, the cash line, the painted buy
// buttons and Done, which answers the game core and rebuilds its layers.
#include <gtest/gtest.h>

#include "DayScreensFixture.h"
#include "objects/ConveyerObject.h"
#include "objects/StorageObject.h"
#include "objects/TrashProcessor.h"

using namespace day_test;

namespace {

// Buy-button IDs from the game's constants, kept in the order Enabled() reports them: belt,
// washer, compactor, shelf.
constexpr int32_t kBelt = C::ButtonIDBuyConveyer;
constexpr int32_t kWasher = C::ButtonIDBuyWasher;
constexpr int32_t kCompactor = C::ButtonIDBuyCompactor;
constexpr int32_t kShelf = C::ButtonIDBuyStorage;

class UpgradeShopTest : public DayScreensTest {
protected:
    // Starts a fresh endless day with this much cash, read back later as core->CurrentGame->Score,
    // then opens the upgrade dialog over it.
    DialogHandlerPtr OpenShop(double cash) {
        StartEndlessDay(cash);
        return OpenOnDialogs(C::UpgradeDialog, nullptr);
    }
    // Returns the first picture button in the current dialog with this ID. A missing ID records a
    // non-fatal failure and returns null, which Press asserts on and Enabled reports as "0".
    DialogPictureButtonPtr BuyButton(int32_t id) const {
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            auto button = std::dynamic_pointer_cast<DialogPictureButton>(w);
            if (button && button->ButtonID == id) {
                return button;
            }
        }
        ADD_FAILURE() << "no buy button " << id;
        return nullptr;
    }
    // A click at the button's centre, as a player would (a disabled one
    // refuses it).
    void Press(int32_t id) {
        const DialogPictureButtonPtr button = BuyButton(id);
        ASSERT_TRUE(button);
        // The press goes through the dialog's own mouse handling rather than the button, so the
        // dialog decides what a disabled button does with it.
        Current()->MouseDown(button->CenterX(), button->CenterY());
        Current()->MouseUp(button->CenterX(), button->CenterY());
    }
    // "1" for an enabled, "0" for a disabled button: belt, washer,
    // compactor, shelf.
    std::string Enabled() const {
        std::string flags;
        for (const int32_t id : {kBelt, kWasher, kCompactor, kShelf}) {
            const DialogPictureButtonPtr button = BuyButton(id);
            // The conditional binds more loosely than &&, so a missing button and a disabled one
            // both give "0".
            flags += button && button->Enabled ? "1" : "0";
        }
        return flags;
    }
    // The pieces an endless day starts without that show now.
    std::string Bought() const {
        std::string shown;
        // Names are joined by single spaces in the fixed order of the calls below, not the order
        // bought: a washer then a belt reads "C1 M2".
        auto note = [&](const NonTrashable& piece, const char* name) {
            if (!piece.isHidden) {
                shown += shown.empty() ? name : std::string(" ") + name;
            }
        };
        note(*core->Conveyers[1], "C1");
        note(*core->Conveyers[2], "C2");
        note(*core->Machines[2], "M2");
        note(*core->Machines[3], "M3");
        note(*core->Machines[4], "M4");
        note(*core->StorageAreas[1], "S1");
        note(*core->StorageAreas[2], "S2");
        return shown;
    }
};

}  // namespace

TEST_F(UpgradeShopTest, ButtonsFollowTheCashAndTheHiddenPiecesOfTheirOwnKind) {
    struct Case {
        const char* name;
        double cash;
        std::vector<int32_t> presses;
        double cashAfter;
        const char* enabled;
        const char* bought;
    };
    // Prices follow from the cash spent: belt 1000, washer and compactor 2000, shelf 500, so
    // "everything" costs 2×1000 + 2×2000 + 2000 + 2×500 = 9000. A button is on only while cash is
    // strictly above its price and a piece of its kind is still hidden: 1000 leaves the belt off,
    // while 1001 turns it on.
    const Case cases[] = {
        {"all four at 2500", 2500, {}, 2500, "1111", ""},
        {"a belt at 2500", 2500, {kBelt}, 1500, "1001", "C1"},
        {"cash equal to the belt's price", 1000, {}, 1000, "0001", ""},
        {"one more than the belt's price", 1001, {}, 1001, "1001", ""},
        {"500 at opening", 500, {}, 500, "0000", ""},
        {"the first washer", 100000, {kWasher}, 98000, "1111", "M2"},
        {"the second washer, then no more",
         100000,
         {kWasher, kWasher, kWasher},
         96000,
         "1011",
         "M2 M4"},
        {"one compactor, then no more", 100000, {kCompactor, kCompactor}, 98000, "1101", "M3"},
        {"the second shelf ends the shelves",
         100000,
         {kShelf, kShelf, kShelf},
         99000,
         "1110",
         "S1 S2"},
        {"everything",
         100000,
         {kBelt, kBelt, kWasher, kWasher, kCompactor, kShelf, kShelf},
         91000,
         "0000",
         "C1 C2 M2 M3 M4 S1 S2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts a new endless day, which, by the cases' empty expectations, hides
        // again what an earlier case bought.
        OpenShop(c.cash);
        ASSERT_EQ(Shows(), C::UpgradeDialog);
        for (const int32_t id : c.presses) {
            Press(id);
        }
        EXPECT_EQ(core->CurrentGame->Score, c.cashAfter);
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_EQ(Bought(), c.bought);
        EXPECT_EQ(TextOf("CashBalance"), "Your Cash: $" + std::to_string(int(c.cashAfter)));
        // Buying never leaves the shop.
        EXPECT_EQ(Current(), window->Dialogs);
        EXPECT_TRUE(core->answers.empty());
    }
}

TEST_F(UpgradeShopTest, TheShopShowsTheCashUngroupedAndPaintsTheEquipmentOnItsButtons) {
    StartEndlessDay(12000);
    // A belt picture 92 wide in a colour no button art has.
    constexpr uint32_t kBeltColour = 0xFF00FF;
    // Set before the dialog opens, since the faces checked below are read from the buttons as that
    // opening left them.
    ConveyerObject::conveyerBackground = Solid(92, 400, kBeltColour);
    OpenOnDialogs(C::UpgradeDialog, nullptr);

    EXPECT_EQ(TextOf("sttext0"), "Upgrade Your Equipment");
    EXPECT_EQ(TextOf("CashBalance"), "Your Cash: $12000");
    const auto done = std::dynamic_pointer_cast<DialogButton>(Widget("Cancel"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Caption(), "Done");
    // Done is both the default and the cancel button and answers with ButtonIDOK, matching the
    // Done test, which expects the same answer from a click, Escape and Return.
    EXPECT_EQ(std::pair(done->Left, done->Top), std::pair(322, 480));
    EXPECT_TRUE(done->Default && done->Cancel);
    EXPECT_EQ(done->ButtonID, C::ButtonIDOK);

    int32_t k = 0;
    for (const int32_t id : {kBelt, kWasher, kCompactor, kShelf}) {
        const DialogPictureButtonPtr button = BuyButton(id);
        ASSERT_TRUE(button && button->normalImage && button->disabledImage);
        // The buy buttons sit 160 apart from x 85, giving 85, 245, 405 and 565, all with top 195,
        // and each takes the size of its own face picture.
        EXPECT_EQ(std::pair(button->Left, button->Top), std::pair(85 + 160 * k++, 195));
        EXPECT_EQ(std::pair(button->Width, button->Height),
                  std::pair(button->normalImage->Width(), button->normalImage->Height()));
    }

    // The belt's top 280 rows in 46 x 120 at (40, 40), on both faces.
    const DialogPictureButtonPtr belt = BuyButton(kBelt);
    // Two inside probes hit the opposite corners of the 46 x 120 box: 40 + 46 − 1 = 85 and 40 +
    // 120 − 1 = 159. The other three lie one pixel past its right, bottom and left edges.
    for (const platform::PicturePtr& face : {belt->normalImage, belt->disabledImage}) {
        EXPECT_EQ(face->Pixel(40, 40), kBeltColour);
        EXPECT_EQ(face->Pixel(85, 159), kBeltColour);
        EXPECT_NE(face->Pixel(86, 100), kBeltColour);
        EXPECT_NE(face->Pixel(40, 160), kBeltColour);
        EXPECT_NE(face->Pixel(39, 100), kBeltColour);
    }

    // The price sits centred across the shelf's button at baseline 190: the
    // columns it changed lie evenly about the middle.
    const platform::PicturePtr plain = SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::mySharedFolder().Child("interface_buy_button.png"), false);
    ASSERT_TRUE(plain);
    // Compares the shelf's face with the unpainted button art over rows 170 to 195, around the
    // baseline, keeping the first and last columns where any pixel differs.
    const platform::PicturePtr shelf = BuyButton(kShelf)->normalImage;
    int first = -1;
    int last = -1;
    for (int x = 0; x < plain->Width(); ++x) {
        for (int y = 170; y <= 195; ++y) {
            if (shelf->Pixel(x, y) != plain->Pixel(x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    ASSERT_GE(first, 0) << "no price drawn";
    // The middle of the changed columns must lie within 3 pixels of the art's centre; changes
    // spanning columns 60 to 89 give 74.5, within 3 of a 150-wide art's 75.
    EXPECT_NEAR((first + last) / 2.0, plain->Width() / 2.0, 3.0);
}

TEST_F(UpgradeShopTest, DoneAnswersTheGameCoreThenTheShopAndThePlantAreRefreshed) {
    for (const std::string& way : {std::string("click"), kEscape, kReturn}) {
        SCOPED_TRACE(way == "click" ? way : "key " + std::to_string(int(way[0])));
        core->answers.clear();
        OpenShop(2500);
        Press(kBelt);
        // The cash changes under the shop: the refresh after Done shows it.
        core->CurrentGame->Score = 700;
        // Cleared after the buy, which makes its own createBackground and UpdateBackground calls,
        // so only what Done causes is compared below.
        core->calls.clear();
        if (way == "click") {
            Click("Cancel");
        } else {
            Type(way);
        }
        const DialogResponsePtr r = OnlyAnswer();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->DialogID, C::UpgradeDialog);
        EXPECT_EQ(r->ButtonID, C::ButtonIDOK);
        ASSERT_TRUE(r->Parameters);
        EXPECT_EQ(r->Parameters->Count(), 0);
        // Done answers the core first, and only then are the plant's layers rebuilt.
        EXPECT_EQ(core->calls,
                  (std::vector<std::string>{"answer", "createBackground", "UpdateBackground"}));
        EXPECT_EQ(TextOf("CashBalance"), "Your Cash: $700");
        // With 700 cash only the shelf at 500 stays on; the belt at 1000 and the washer and
        // compactor at 2000 are above it, although a second belt is still hidden.
        EXPECT_EQ(Enabled(), "0001");
    }
}

TEST_F(UpgradeShopTest, EveryBuyRebuildsThePlantsLayersWithThePieceShown) {
    OpenShop(2500);
    core->calls.clear();
    Press(kShelf);
    EXPECT_EQ(core->calls, (std::vector<std::string>{"createBackground", "UpdateBackground"}));
    EXPECT_FALSE(core->StorageAreas[1]->isHidden);
    // A refused press on a disabled button rebuilds nothing.
    core->calls.clear();
    core->CurrentGame->Score = 100;
    // The buttons are re-evaluated by this explicit call after the score drops to 100, below every
    // price, so the belt is disabled when pressed.
    Current()->UpgradeDialogAdjustEnabled();
    Press(kBelt);
    EXPECT_TRUE(core->calls.empty());
    EXPECT_TRUE(core->Conveyers[1]->isHidden);
}

TEST_F(UpgradeShopTest, WithoutItsButtonPicturesTheShopStillSells) {
    StartEndlessDay(2500);
    // A resources folder that holds nothing.
    const fs::path folder = configHome / "NoResources";
    fs::create_directories(folder);
    const platform::FolderItem empty(folder.string());
    SharedGameFunctions::UseResourcesFolder(empty);
    OpenOnDialogs(C::UpgradeDialog, nullptr);
    const DialogPictureButtonPtr belt = BuyButton(kBelt);
    ASSERT_TRUE(belt);
    EXPECT_FALSE(belt->normalImage);
    EXPECT_FALSE(belt->disabledImage);
    // With no face picture the button takes a 150 x 210 size, and the press still buys the belt:
    // 2500 − 1000 = 1500.
    EXPECT_EQ(std::pair(belt->Width, belt->Height), std::pair(150, 210));
    Press(kBelt);
    EXPECT_EQ(core->CurrentGame->Score, 1500);
    EXPECT_FALSE(core->Conveyers[1]->isHidden);
}
