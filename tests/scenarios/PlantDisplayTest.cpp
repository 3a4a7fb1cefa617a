// What the plant's head-up display and waste chute show after the day has
// changed under them: a second multiplier over the first, and the layers
// rebuilt when the upgrade shop closes. Each check compares the composed
// frame with what the display draws for the state in force: the static
// layer with the text written over it, or the chute's lit picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ScenarioFixture.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "objects/BonusItem.h"
#include "objects/ConveyerObject.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/TrashItem.h"
#include "platform/desktop/EventLoop.h"
#include "platform/desktop/SystemWindow.h"
#include "services/PictureHelpers.h"

namespace {

using namespace menu_test;

const std::string kConsoleCode = SORTOMATICA_CONSOLE_CODE;
const std::string kBackspace(1, char(8));

// Places on the display: the multiplier's caption strip (left of the day
// clock's face) and the endless game's elapsed time.
constexpr int32_t kCaptionX = 372;
constexpr int32_t kCaptionTop = 519;
constexpr int32_t kCaptionWidth = 130;
constexpr int32_t kElapsedX = 215;
constexpr int32_t kElapsedTop = 520;
constexpr int32_t kElapsedWidth = 150;

class PlantDisplayTest : public scenario::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // The display's fonts, as the main window loads them.
        SharedGameFunctions::LoadFonts();
        ASSERT_EQ(SharedGameFunctions::mainTextSmall->ErrorMessage, "");
        loop.MakeCurrent();
        MakeProfile("Kim")->seenTutorial = true;
        idle = true;
    }

    // Hawaii's first day, or an endless day there, on the plant.
    void StartDay(bool endless) {
        if (endless) {
            Core()->StartQuickGame(0);
        } else {
            Core()->StartGame(Core()->AvailableLevels[0]->SubLevels[0]);
        }
        ASSERT_TRUE(PlayUntil([&] { return OnPlant(); }, 1.0)) << "on dialog " << Shows();
    }
    // The developer console opened and the command carried out.
    void Console(const std::string& command) {
        platform::ScriptedWindowBackend::QueueModalAnswer([command](platform::SystemWindow& w) {
            w.Control("EditField1")->UserEdited(command);
            w.Control("PushButton1")->UserPressed();
        });
        for (char c : kBackspace + kConsoleCode) {
            Core()->KeyDown(std::string(1, c));
        }
    }
    // An item put on the first belt, a third of the way down, where the
    // player can press it.
    void OnBelt(const TrashableItemPtr& item) {
        item->Width = item->Image->Width();
        item->Height = item->Image->Height();
        ConveyerObject& belt = *Core()->Conveyers[0];
        item->Left = belt.Left + (belt.Width - item->Width) / 2;
        item->Top = belt.Top + belt.Height / 3;
        belt.items.push_back(item);
    }
    void Press(const InGameItem& item) { player->Click(item.CenterX(), item.CenterY()); }
    // Frames of the plant, the player's hands still.
    void Wait(double ms) {
        for (double t = 0; t < ms; t += scenario::kFrameMs) {
            player->Frame();
        }
    }
    // The frame the plant composes now.
    platform::PicturePtr Composed() const {
        platform::PicturePtr frame = platform::NewPicture(800, 600);
        platform::Graphics g = frame->GetGraphics();
        Core()->UpdateForeground(g);
        return frame;
    }

    // Whether the frame shows, in the rectangle one line of the small font
    // high, the static layer with only the text written on it at (x, top).
    ::testing::AssertionResult ShowsText(const platform::Picture& frame, const std::string& text,
                                         int32_t x, int32_t top, int32_t width) const {
        const auto& font = SharedGameFunctions::mainTextSmall;
        platform::PicturePtr expected = SharedGameFunctions::Clone(Core()->backgroundImage);
        platform::Graphics g = expected->GetGraphics();
        font->DrawString(g, text, x, top + font->TextAscent(), NoWrap);
        return SameRect(frame, *expected, 0, 0, x, top, width, font->TextHeight(),
                        "\"" + text + "\"");
    }
    // Whether the frame's rectangle at (x, y) holds the pixels of the
    // picture laid with its corner at (left, top).
    static ::testing::AssertionResult SameRect(const platform::Picture& frame,
                                               const platform::Picture& picture, int32_t left,
                                               int32_t top, int32_t x, int32_t y, int32_t width,
                                               int32_t height, const std::string& what) {
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                const uint32_t shown = frame.Pixel(x + column, y + row);
                const uint32_t drawn = picture.Pixel(x + column - left, y + row - top) & 0xFFFFFF;
                if (shown != drawn) {
                    char at[96];
                    std::snprintf(at, sizeof at, " differs at (%d, %d): %06X, not %06X", x + column,
                                  y + row, shown, drawn);
                    return ::testing::AssertionFailure() << what << at;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    platform::EventLoop loop;
};

}  // namespace

TEST_F(PlantDisplayTest, ASecondMultiplierReplacesTheCaptionOfTheFirst) {
    struct Case {
        const char* name;
        std::function<void()> second;
        const char* caption;
    };
    const Case cases[] = {
        {"from the console", [&] { Console("m2"); }, "multiplier: x2"},
        {"picked from a belt",
         [&] {
             auto bonus = std::make_shared<BonusItem>();
             bonus->Type = BonusTypeMultiplier;
             bonus->MultiplierValue = 3;
             bonus->ValidTimePeriod = 30000;
             bonus->Name = "Triple Points";
             bonus->Image = SharedGameFunctions::Clone(Core()->bonusItemImages[0]);
             OnBelt(bonus);
             Press(*bonus);
         },
         "Triple Points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDay(false);
        Console("m10");
        ASSERT_TRUE(
            ShowsText(*Composed(), "multiplier: x10", kCaptionX, kCaptionTop, kCaptionWidth));
        c.second();
        // The flying picture has burst and gone; the caption stays.
        Wait(5500);
        ASSERT_TRUE(Core()->CurrentGame->CurrentBonus);
        EXPECT_EQ(Core()->CurrentGame->CurrentBonus->Name, c.caption);
        EXPECT_TRUE(ShowsText(*Composed(), c.caption, kCaptionX, kCaptionTop, kCaptionWidth));
    }
}

TEST_F(PlantDisplayTest, AfterTheShopTheDisplayAndTheChuteShowTheStateInForce) {
    StartDay(true);
    CurrentGameSettings& game = *Core()->CurrentGame;
    game.Score = 5000;
    game.endlessTime = 5 * 60000.0;
    Console("m4");
    // Food in the hand: the chute is lit while it is carried.
    auto food = std::make_shared<TrashItem>();
    food->Type = GarbageTypeFood;
    food->Image = SharedGameFunctions::Clone(Core()->trashImagesFood[0]);
    OnBelt(food);
    Press(*food);
    ASSERT_EQ(game.HoldingCount(), 0);
    ASSERT_TRUE(Core()->WasteChute->drawDropIndicator());

    // A belt bought, and Done: the plant's layers are built afresh.
    Press(*Core()->UpgradeButton);
    ASSERT_EQ(Shows(), C::UpgradeDialog);
    for (const DialogObjectPtr& w : Current()->MyObjects) {
        const auto buy = std::dynamic_pointer_cast<DialogPictureButton>(w);
        if (buy && buy->ButtonID == C::ButtonIDBuyConveyer) {
            player->Click(buy->CenterX(), buy->CenterY());
        }
    }
    ASSERT_FALSE(Core()->Conveyers[1]->isHidden) << "the belt was bought";
    Click("Cancel");
    ASSERT_TRUE(OnPlant());

    const platform::PicturePtr frame = Composed();
    EXPECT_TRUE(ShowsText(*frame, "Time: 5 minutes", kElapsedX, kElapsedTop, kElapsedWidth));
    EXPECT_TRUE(ShowsText(*frame, "multiplier: x4", kCaptionX, kCaptionTop, kCaptionWidth));
    const NonRecyclableChuteObject& chute = *Core()->WasteChute;
    ASSERT_TRUE(chute.backgroundImageHighlighted);
    EXPECT_TRUE(SameRect(*frame, *chute.backgroundImageHighlighted, chute.Left, chute.Top,
                         chute.Left, chute.Top, chute.Width, chute.Height, "the lit chute"));
}
