// The day intro: its form by kind of day, the award hint walked from the
// last award, its goal lines, and every press handed to the game core.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "DayScreensFixture.h"
#include "services/AwardObject.h"
#include "tutorial/TutorialObject.h"

using namespace day_test;

namespace {

// The three award hints, each on three lines split by kCR; the step each one names (5 trucks, 30
// items) is the distance under which the hint appears, as the cases below show.
const std::string kSatisfyHint =
    "If you can satisfy 5 more" + kCR + "trucks you will win a new" + kCR + "award.";
const std::string kMetalHint =
    "If you Recycle at least 30" + kCR + "more metal items you will" + kCR + "win a new award.";
const std::string kPaperHint =
    "If you Recycle at least 30" + kCR + "more paper items you will" + kCR + "win a new award.";

// Endless sets the day's isFreePlay, Tutorial gives the core a tutorial, and Career does neither.
enum class Kind { Endless, Tutorial, Career };

class DayIntroTest : public DayScreensTest {
protected:
    void SetUp() override {
        DayScreensTest::SetUp();
        player = MakeProfile("Ann");
        player->seenTutorial = true;
        // The award list is shared and static, so it is emptied for every test, which then adds
        // only the awards it needs.
        SharedGameFunctions::availableAwards.clear();
    }

    // Opens the intro of a day of that kind, as the game core opens it.
    DialogHandlerPtr OpenIntro(Kind kind) {
        auto day = std::make_shared<SubLevelObject>();
        day->Level = core->AvailableLevels[0];
        // The opening message carries a kCR break of its own, so Hint must match it whole.
        day->BeginingMessage = "Welcome to the plant." + kCR + "Sort well.";
        // With the fixture's "$" currency code, these show as "$1234" and "$2000" on a career day.
        day->Quota = 1234;
        day->ExpertQuota = 2000;
        day->isFreePlay = kind == Kind::Endless;
        core->CurrentGame->CurrentLevel = day;
        // Any tutorial left from an earlier call is dropped for the other kinds.
        core->Tutorial = kind == Kind::Tutorial ? std::make_shared<TutorialObject>() : nullptr;
        // The intro goes on a new host that answers to the core, as the core itself opens it.
        return OpenOnNewHost(C::BeginningOfGameDialog, nullptr);
    }
    void AddAward(const std::string& name, int32_t type, int32_t value) {
        auto award = std::make_shared<AwardObject>();
        award->Name = name;
        award->Type = type;
        award->value = value;
        SharedGameFunctions::availableAwards.push_back(award);
    }
    // What the message adds after the opening message and its two breaks.
    std::string Hint() const {
        const std::string message = TextOf("message");
        const std::string start = core->CurrentGame->CurrentLevel->BeginingMessage + kCR + kCR;
        // The message must begin with the opening message and two breaks; a mismatch fails here,
        // but Hint still returns what follows.
        EXPECT_EQ(message.rfind(start, 0), 0u) << message;
        // std::min keeps substr from throwing when the message is shorter than the expected start.
        return message.substr(std::min(start.size(), message.size()));
    }
    // Gathers the text of each DialogText on the current screen with that name, in screen order;
    // the result is empty when none has the name.
    std::vector<std::string> Texts(const std::string& name) const {
        std::vector<std::string> found;
        for (const DialogObjectPtr& w : Current()->MyObjects) {
            const auto text = std::dynamic_pointer_cast<DialogText>(w);
            if (text && text->Name == name) {
                found.push_back(text->Text());
            }
        }
        return found;
    }

    std::shared_ptr<UserProfileObject> player;
};

}  // namespace

TEST_F(DayIntroTest, TheFormByKindOfDay) {
    // An award within reach: only a career day names it.
    AddAward("Trucker", AwardObject::SatisfiedCustomersAwardType, 50);
    // 46 of 50 trucks satisfied leaves 4 to go, under the hint's step of 5, so the award is in
    // reach.
    player->satisfiedCustomers = 46;
    struct Case {
        const char* name;
        Kind kind;
        std::string hint;
        std::vector<std::string> labels;
        std::vector<std::string> amounts;
        int32_t continueLeft;
        bool skip;
    };
    // Only the tutorial has Skip, and its Continue moves left from 433 to 311 to leave room for
    // Skip at 481.
    const Case cases[] = {
        {"endless", Kind::Endless, "", {}, {}, 433, false},
        {"tutorial", Kind::Tutorial, "", {}, {}, 311, true},
        {"career",
         Kind::Career,
         kSatisfyHint,
         {"Goal:", "Expert Goal:"},
         {"$1234", "$2000"},
         433,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogHandlerPtr host = OpenIntro(c.kind);
        EXPECT_EQ(Hint(), c.hint);
        EXPECT_EQ(Texts("Goal"), c.labels);
        EXPECT_EQ(Texts("actualGoal"), c.amounts);
        // The form of the day's location over the whole screen.
        const auto form = std::dynamic_pointer_cast<DialogPicture>(host->MyObjects[0]);
        ASSERT_TRUE(form && form->Image());
        EXPECT_EQ(form->Image()->Width(), 800);

        const auto go = std::dynamic_pointer_cast<DialogButton>(Widget("continue"));
        ASSERT_TRUE(go);
        EXPECT_EQ(go->Caption(), "Continue");
        EXPECT_EQ(std::pair(go->Left, go->Top), std::pair(c.continueLeft, 539));
        EXPECT_TRUE(go->Default);
        EXPECT_FALSE(go->Cancel);
        const auto skip = std::dynamic_pointer_cast<DialogButton>(host->GetContol("skip"));
        // A Skip button exists exactly when the day is a tutorial.
        ASSERT_EQ(bool(skip), c.skip);
        if (skip) {
            EXPECT_EQ(skip->Caption(), "Skip Tutorial");
            EXPECT_EQ(skip->Left, 481);
            EXPECT_EQ(skip->ButtonID, C::ButtonIDSkipTutorial);
            EXPECT_FALSE(skip->Default || skip->Cancel);
        }
    }
    // The goal lines: labels ending at x 550, amounts from x 562.
    for (const DialogObjectPtr& w : Current()->MyObjects) {
        const auto text = std::dynamic_pointer_cast<DialogText>(w);
        if (text && text->Name == "Goal") {
            EXPECT_EQ(text->Left + text->Width, 550);
            EXPECT_EQ(text->Alignment, DialogText::AlignRight);
        } else if (text && text->Name == "actualGoal") {
            EXPECT_EQ(text->Left, 562);
            EXPECT_EQ(text->Alignment, DialogText::AlignLeft);
        }
    }
}

TEST_F(DayIntroTest, TheAwardHintNamesTheLastAwardOneStepAway) {
    struct Case {
        const char* name;
        // Name, Type and threshold, in list order.
        std::vector<std::tuple<const char*, int32_t, int32_t>> awards;
        std::vector<const char*> won;
        int32_t satisfied;
        int32_t metal;
        int32_t paper;
        std::string hint;
    };
    const int32_t trucks = AwardObject::SatisfiedCustomersAwardType;
    // A hint appears once the distance left is under the hint's step: 50 - 46 = 4 < 5 shows it,
    // while 50 - 45 = 5 does not; 150 - 121 = 29 < 30 shows the metal hint, while 150 - 120 = 30
    // does not. The expected hints show that type 0 counts metal and type 3 counts paper. When two
    // awards are in reach, the later one in the list is named. The key "t50" counts as T50 being
    // won, so the won check ignores case. A counter past its threshold, even INT32_MAX, still
    // gives the hint.
    const Case cases[] = {
        {"46 trucks for 50", {{"T50", trucks, 50}}, {}, 46, 0, 0, kSatisfyHint},
        {"45 trucks for 50", {{"T50", trucks, 50}}, {}, 45, 0, 0, ""},
        {"120 metal for 150", {{"M150", 0, 150}}, {}, 0, 120, 0, ""},
        {"121 metal for 150", {{"M150", 0, 150}}, {}, 0, 121, 0, kMetalHint},
        {"two in reach, trucks last",
         {{"P120", 3, 120}, {"T50", trucks, 50}},
         {},
         47,
         0,
         100,
         kSatisfyHint},
        {"two in reach, paper last",
         {{"T50", trucks, 50}, {"P120", 3, 120}},
         {},
         47,
         0,
         100,
         kPaperHint},
        {"a won award is passed over",
         {{"P120", 3, 120}, {"T50", trucks, 50}},
         {"t50"},
         47,
         0,
         100,
         kPaperHint},
        {"every award won",
         {{"P120", 3, 120}, {"T50", trucks, 50}},
         {"P120", "T50"},
         47,
         0,
         100,
         ""},
        {"a counter past its threshold", {{"T50", trucks, 50}}, {}, 80, 0, 0, kSatisfyHint},
        {"no awards", {}, {}, 47, 0, 100, ""},
        {"a total at the top of the range",
         {{"T50", trucks, 50}},
         {},
         INT32_MAX,
         0,
         0,
         kSatisfyHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedGameFunctions::availableAwards.clear();
        for (const auto& [name, type, value] : c.awards) {
            AddAward(name, type, value);
        }
        // A fresh dictionary for each case, so no award won in one case carries into the next.
        player->myAwards = platform::Dictionary::Create();
        for (const char* name : c.won) {
            player->myAwards->SetValue(std::string(name), true);
        }
        player->satisfiedCustomers = c.satisfied;
        player->sortedMetal = c.metal;
        player->sortedPaper = c.paper;
        OpenIntro(Kind::Career);
        EXPECT_EQ(Hint(), c.hint);
    }
}

TEST_F(DayIntroTest, EveryPressGoesToTheGameCoreAndEscGoesNowhere) {
    OpenIntro(Kind::Tutorial);
    // Esc answers nothing, because no button on the intro is its Cancel one.
    Type(kEscape);
    EXPECT_TRUE(core->answers.empty());
    // Return presses Continue, the Default button, which answers with the OK ID and an empty
    // parameter dictionary.
    Type(kReturn);
    DialogResponsePtr r = OnlyAnswer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DialogID, C::BeginningOfGameDialog);
    EXPECT_EQ(r->ButtonID, C::ButtonIDOK);
    ASSERT_TRUE(r->Parameters);
    EXPECT_EQ(r->Parameters->Count(), 0);

    // Cleared because OnlyAnswer expects exactly one answer.
    core->answers.clear();
    OpenIntro(Kind::Tutorial);
    Click("skip");
    r = OnlyAnswer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ButtonID, C::ButtonIDSkipTutorial);
    ASSERT_TRUE(r->Parameters);
    EXPECT_EQ(r->Parameters->Count(), 0);
    // The host opens nothing itself: what follows is the game core's.
    EXPECT_EQ(Shows(), C::BeginningOfGameDialog);
    EXPECT_TRUE(window->switches.empty());
}

TEST_F(DayIntroTest, AnEndlessDayStartsOnItsIntro) {
    // The core opens the intro itself, on a host that answers back to it.
    core->StartQuickGame(0);
    ASSERT_EQ(Shows(), C::BeginningOfGameDialog);
    EXPECT_EQ(Current()->PreviousHandler.get(), core);
    // An endless day has no hint, so the message ends with the two breaks after the opening
    // message.
    EXPECT_EQ(TextOf("message"), core->CurrentGame->CurrentLevel->BeginingMessage + kCR + kCR);
    EXPECT_EQ(Widget("continue")->Left, 433);
    Click("continue");
    ASSERT_TRUE(OnlyAnswer());
    EXPECT_EQ(OnlyAnswer()->ButtonID, C::ButtonIDOK);
}
