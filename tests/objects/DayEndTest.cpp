// The close of a day: the judgement, the profile's totals and next day, the
// awards, the last page and the form, once a day.
#include "DayEndRig.h"
#include "platform/graphics/PictureObject.h"
#include "services/PictureHelpers.h"
#include "tutorial/TutorialObject.h"

using namespace day_end_test;

namespace {

// Clears the shared list of available awards after the base set-up, because the list outlives each
// test and an award added by one test would otherwise be judged in the next.
class DayEnd : public DayEndRig {
protected:
    void SetUp() override {
        DayEndRig::SetUp();
        SharedGameFunctions::availableAwards.clear();
    }
    // Value is the count the award's counter has to exceed; the award is also returned so a test
    // can place it straight into the core's end-of-day list.
    std::shared_ptr<AwardObject> AddAward(const std::string& name, int32_t type, int32_t value) {
        auto award = std::make_shared<AwardObject>();
        award->Name = name;
        award->Type = type;
        award->value = value;
        SharedGameFunctions::availableAwards.push_back(award);
        return award;
    }
    // A won day 3 of the first location, the trucks gone.
    void WonDay() {
        // A score exactly at the quota with eco points left is enough to win, as the judgement
        // cases below show.
        PlayOn(1, 3);
        core->CurrentGame->Score = Day(1, 3).Quota;
        core->CurrentGame->ecoPoints = 2;
        AllTrucksGone();
    }
    std::string AwardShown(size_t i) const {
        // Reads the award carried in the i-th shown dialog's data; an entry that is missing or not
        // an AwardObject yields the marker text.
        const auto award = dialogs->shown.at(i).data->Value("Award").ObjectAs<AwardObject>();
        return award ? award->Name : "(none)";
    }
};

}  // namespace

TEST_F(DayEnd, ATruckStillInUseLeavesEverythingAsItWas) {
    WonDay();
    // One truck still leaving makes EndGame return before touching anything: awards, saved
    // preferences, music, dialogs and profile all stay as they were.
    core->Trucks[2]->Status = TruckStatusLeaving;
    core->EndOfGameAwards.push_back(AddAward("kept", GarbageTypeMetal, 0));
    core->EndGame(false);
    EXPECT_EQ(core->EndOfGameAwards.size(), 1u);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(music->stops, 0);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(profile->subLevel, 0);
}

TEST_F(DayEnd, TheDayIsWonAtItsGoalWithAnEcoPointLeftAndOtherwiseChangesNoProfileField) {
    const struct {
        double scoreOverQuota;
        int32_t ecoPoints;
        bool won;
    } cases[] = {{0, 1, true}, {-1, 1, false}, {0, 0, false}, {500, -1, false}};
    // Only the first case wins: one point under the quota, no eco point, or a negative eco count
    // each lose however high the score.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreOverQuota) + " " + std::to_string(c.ecoPoints));
        auto fresh = std::make_shared<UserProfileObject>();
        fresh->myAwards = platform::Dictionary::Create();
        fresh->seenTutorial = true;
        fresh->Score = 100;
        fresh->ecoPoints = 3;
        fresh->subLevel = 2;
        SharedGameFunctions::CurrentProfile = fresh;
        // StartGame builds the day for a profile of the case's own; PlayOn then resets the record
        // so only the figures set below are judged.
        core->StartGame(core->AvailableLevels[0]->SubLevels[2]);
        PlayOn(1, 3);
        core->CurrentGame->Score = Day(1, 3).Quota + c.scoreOverQuota;
        core->CurrentGame->ecoPoints = c.ecoPoints;
        core->CurrentGame->sortedMetal = 7;
        AllTrucksGone();
        // Dialogs from earlier cases are cleared so each case must show exactly one form.
        dialogs->shown.clear();
        core->EndGame(false);
        EXPECT_EQ(fresh->subLevel, c.won ? 3 : 2);
        EXPECT_EQ(fresh->sortedMetal, c.won ? 7 : 0);
        EXPECT_EQ(fresh->ecoPoints, c.won ? c.ecoPoints : 3);
        // A win adds the day's score plus ten per eco point, 100 + quota + 10 in the winning case;
        // a loss leaves the starting 100.
        EXPECT_DOUBLE_EQ(fresh->Score, c.won ? 100 + Day(1, 3).Quota + 10 * c.ecoPoints : 100);
        EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
    }
}

TEST_F(DayEnd, AWonDayAddsItsTotalsAndTenPerEcoPointToTheCareer) {
    PlayOn(2, 4);
    profile->Score = 1000.0;
    profile->sortedGlass = 5;
    profile->tempECOpoints = 1;
    profile->ecoPoints = 1;
    auto& day = *core->CurrentGame;
    day.Score = 350.0;
    day.ecoPoints = 4;
    day.ecoPointBreak = 6;
    day.sortedMetal = 1;
    day.sortedGlass = 2;
    day.sortedPaper = 3;
    day.sortedPlastic = 4;
    day.satisfiedCustomers = 5;
    day.sortedWaste = 6;
    day.unSatisfiedCustomers = 9;
    // The quota is changed after the day is set up, so the judgement reads it at EndGame; 350
    // against 300 wins.
    Day(2, 4).Quota = 300;
    AllTrucksGone();
    core->EndGame(false);
    // 1000 + 350 + 10 × 4 = 1390; counters such as sortedGlass add up (5 + 2 = 7), while ecoPoints
    // and tempECOpoints take the day's eco points and eco point break outright.
    EXPECT_DOUBLE_EQ(profile->Score, 1390.0);
    EXPECT_EQ(profile->sortedMetal, 1);
    EXPECT_EQ(profile->sortedGlass, 7);
    EXPECT_EQ(profile->sortedPaper, 3);
    EXPECT_EQ(profile->sortedPlastic, 4);
    EXPECT_EQ(profile->satisfiedCustomers, 5);
    EXPECT_EQ(profile->sortedWaste, 6);
    EXPECT_EQ(profile->ecoPoints, 4) << "replaced, not added";
    EXPECT_EQ(profile->tempECOpoints, 6);
    EXPECT_DOUBLE_EQ(day.Score, 350.0) << "the form reads the day's figures afterwards";
}

TEST_F(DayEnd, AWonDayMovesTheProfileOnADayAndAfterDayTenToTheNextLocation) {
    const struct {
        int location, number;
        int32_t level, subLevel;
    } cases[] = {{1, 9, 0, 9}, {1, 10, 1, 0}, {4, 10, 4, 0}, {3, 1, 2, 1}};
    // Profile Level and subLevel are zero-based and name the next day to play: winning 1-9 leaves
    // 0 and 9, 1-10 rolls over to 1 and 0, and 4-10 to 4 and 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.location) + "-" + std::to_string(c.number));
        core->StartGame(
            core->AvailableLevels[size_t(c.location - 1)]->SubLevels[size_t(c.number - 1)]);
        profile->Level = c.location - 1;
        profile->subLevel = c.number - 1;
        core->CurrentGame->Score = Day(c.location, c.number).Quota;
        core->CurrentGame->ecoPoints = 1;
        AllTrucksGone();
        core->EndGame(false);
        EXPECT_EQ(profile->Level, c.level);
        EXPECT_EQ(profile->subLevel, c.subLevel);
        EXPECT_TRUE(Saved());
    }
}

TEST_F(DayEnd, TheLastDayOfTheCareerShowsTheLastPageAndItsDoneOpensTheFormWithoutAwards) {
    AddAward("glass", GarbageTypeGlass, 0);
    PlayOn(5, 10);
    profile->Level = 4;
    profile->subLevel = 9;
    core->CurrentGame->Score = Day(5, 10).Quota;
    core->CurrentGame->ecoPoints = 3;
    core->CurrentGame->sortedGlass = 4;
    AllTrucksGone();
    core->EndGame(false);

    // The last page comes in a new dialog host made current at once and answering to the core,
    // with one picture 800 wide under image0; the profile is not moved past the last day.
    const auto page = CurrentNewHost();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(host.switches.empty()) << "current at once, no fade";
    EXPECT_EQ(page->WhichDialog, C::ImageViewerDialog);
    EXPECT_EQ(page->PreviousHandler.get(), core);
    ASSERT_NE(page->tParamaters, nullptr);
    EXPECT_EQ(page->tParamaters->Count(), 1);
    const auto picture = platform::PictureOf(page->tParamaters->Value("image0"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 800);
    EXPECT_EQ(profile->Level, 4);
    EXPECT_EQ(profile->subLevel, 9);
    EXPECT_EQ(music->stops, 0) << "the day's music plays on under the page";
    // Neither an award, though the glass award's value 0 is passed, nor the form appears while the
    // page is up.
    EXPECT_TRUE(dialogs->shown.empty());

    // A lost cell landing under the page does not open the form.
    core->EndGame(true);
    EXPECT_TRUE(dialogs->shown.empty());

    // Only the page's OK stops the music, saves the preferences and opens the form on the
    // long-lived host, now current and answering to the core.
    Answer(C::ImageViewerDialog, C::ButtonIDOK);
    EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
    EXPECT_EQ(dialogs->PreviousHandler.get(), core);
    EXPECT_EQ(host.Currenthandler, dialogs);
    EXPECT_EQ(music->stops, 1);
    EXPECT_TRUE(Saved());
}

TEST_F(DayEnd, WithoutTheLastPagesPictureTheFormOpensAtOnce) {
    // With resources pointed at the scratch folder the page's picture is not found, so EndGame
    // skips the page and opens the form directly.
    SharedGameFunctions::UseResourcesFolder(platform::FolderItem(configHome.Path().string()));
    PlayOn(5, 10);
    core->CurrentGame->Score = Day(5, 10).Quota;
    core->CurrentGame->ecoPoints = 3;
    AllTrucksGone();
    core->EndGame(false);
    EXPECT_EQ(CurrentNewHost(), nullptr);
    EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
}

TEST_F(DayEnd, TheTutorialWithAnEcoPointAddsItsTotalsMarksTheTutorialSeenAndKeepsTheDay) {
    profile->seenTutorial = false;
    profile->Level = 2;
    profile->subLevel = 4;
    // With seenTutorial false, StartGame puts up the tutorial; the profile's place is set apart
    // from day 1-1 to show that the tutorial does not move it.
    core->StartGame(core->AvailableLevels[2]->SubLevels[4]);
    ASSERT_NE(core->Tutorial, nullptr);
    const auto tutorial = core->Tutorial;
    core->CurrentGame->ecoPoints = 1;
    core->CurrentGame->Score = 40;
    core->CurrentGame->sortedPaper = 3;
    // Clears whatever StartGame saved, so the check at the end proves EndGame saved.
    Saved();
    AllTrucksGone();
    core->EndGame(false);
    EXPECT_TRUE(profile->seenTutorial);
    EXPECT_EQ(core->Tutorial, nullptr);
    EXPECT_FALSE(core->tutorialRestrictions);
    EXPECT_EQ(tutorial->myArrow, nullptr) << "killed";
    EXPECT_EQ(profile->sortedPaper, 3);
    // 40 points plus 10 for the single eco point; the tutorial is torn down, its arrow killed and
    // its restrictions lifted.
    EXPECT_DOUBLE_EQ(profile->Score, 50.0);
    EXPECT_EQ(profile->Level, 2);
    EXPECT_EQ(profile->subLevel, 4);
    EXPECT_TRUE(Saved());
}

TEST_F(DayEnd, AnEndlessDayShowsTheFormAndChangesNoProfileField) {
    PlayEndless();
    // Big figures and an award whose value 0 any count passes show that endless play lists no
    // award and adds nothing to the career.
    core->CurrentGame->Score = 99999;
    core->CurrentGame->ecoPoints = 5;
    core->CurrentGame->sortedMetal = 50;
    AddAward("metal", GarbageTypeMetal, 0);
    AllTrucksGone();
    core->EndGame(false);
    EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
    EXPECT_DOUBLE_EQ(profile->Score, 0);
    EXPECT_EQ(profile->sortedMetal, 0);
    EXPECT_TRUE(core->EndOfGameAwards.empty());
}

TEST_F(DayEnd, AnAwardIsListedOnceItsCounterPassesItsValueAndNeverAgainOnceHeld) {
    const struct {
        int32_t type;
        int32_t sortedThatDay;
        bool held;
        bool listed;
    } cases[] = {
        {GarbageTypeMetal, 10, false, false},
        {GarbageTypeMetal, 11, false, true},
        {GarbageTypeMetal, 50, true, false},
        {GarbageTypePlastic, 11, false, true},
        {GarbageTypeGlass, 11, false, true},
        {GarbageTypePaper, 11, false, true},
        {AwardObject::SatisfiedCustomersAwardType, 11, false, true},
        {GarbageTypeFood, 50, false, false},
    };
    // The award's value is 10 and the counter must go past it: 10 is not listed, 11 is; the food
    // award is not listed even at 50 in sortedWaste.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.sortedThatDay));
        SharedGameFunctions::availableAwards.clear();
        AddAward("award", c.type, 10);
        profile->myAwards = platform::Dictionary::Create();
        if (c.held) {
            // The held award is recorded under its name in capitals, and that entry keeps it off
            // the list.
            profile->myAwards->SetValue("AWARD", true);
        }
        // Career counters are zeroed so each case starts from the day's count alone.
        profile->sortedMetal = profile->sortedPlastic = profile->sortedGlass = 0;
        profile->sortedPaper = profile->satisfiedCustomers = profile->sortedWaste = 0;
        core->StartGame(core->AvailableLevels[0]->SubLevels[2]);
        core->CurrentGame->Score = Day(1, 3).Quota;
        core->CurrentGame->ecoPoints = 1;
        auto& day = *core->CurrentGame;
        day.sortedMetal = day.sortedPlastic = day.sortedGlass = day.sortedPaper = 0;
        day.satisfiedCustomers = day.sortedWaste = 0;
        switch (c.type) {
            case GarbageTypeMetal:
                day.sortedMetal = c.sortedThatDay;
                break;
            case GarbageTypePlastic:
                day.sortedPlastic = c.sortedThatDay;
                break;
            case GarbageTypeGlass:
                day.sortedGlass = c.sortedThatDay;
                break;
            case GarbageTypePaper:
                day.sortedPaper = c.sortedThatDay;
                break;
            case GarbageTypeFood:
                day.sortedWaste = c.sortedThatDay;
                break;
            default:
                day.satisfiedCustomers = c.sortedThatDay;
                break;
        }
        AllTrucksGone();
        dialogs->shown.clear();
        core->EndGame(false);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, c.listed ? C::AwardWonDialog : C::EndOfGameDialog);
        // Listing an award shows it without writing it into myAwards.
        EXPECT_FALSE(profile->myAwards->HasKey("award") && !c.held) << "listing records nothing";
    }
}

TEST_F(DayEnd, ThreeAwardsComeOnePerAnswerInListOrderThenTheForm) {
    // The award named never needs more than 100 glass and is passed over; the others are shown in
    // the order they were added.
    AddAward("first", GarbageTypeMetal, 0);
    AddAward("never", GarbageTypeGlass, 100);
    AddAward("second", GarbageTypePaper, 0);
    AddAward("third", AwardObject::SatisfiedCustomersAwardType, 0);
    WonDay();
    core->CurrentGame->sortedMetal = 1;
    core->CurrentGame->sortedPaper = 1;
    core->CurrentGame->satisfiedCustomers = 1;
    core->EndGame(false);

    ASSERT_EQ(ShownKinds(), std::vector<int32_t>{C::AwardWonDialog});
    EXPECT_EQ(AwardShown(0), "first");
    EXPECT_EQ(dialogs->PreviousHandler.get(), core);
    // The first award arrives by a cross-fading switch to the dialog host, with the music stopped
    // and the preferences saved at that point.
    EXPECT_EQ(host.switches.size(), 1u);
    EXPECT_FALSE(host.switches.back().second) << "a cross-fade";
    EXPECT_EQ(music->stops, 1);
    EXPECT_TRUE(Saved());
    // The last truck's signal and a lost cell in the same frame add nothing.
    core->EndGame(false);
    core->EndGame(true);
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // Each OK shows the next award and the list is emptied as they are shown; the third OK brings
    // the form, making four switches in all.
    Answer(C::AwardWonDialog, C::ButtonIDOK);
    Answer(C::AwardWonDialog, C::ButtonIDOK);
    ASSERT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(AwardShown(1), "second");
    EXPECT_EQ(AwardShown(2), "third");
    EXPECT_EQ(dialogs->PreviousHandler.get(), core) << "answers come back to the core";
    EXPECT_TRUE(core->EndOfGameAwards.empty());

    Answer(C::AwardWonDialog, C::ButtonIDOK);
    EXPECT_EQ(ShownKinds().back(), C::EndOfGameDialog);
    EXPECT_EQ(dialogs->shown.size(), 4u);
    EXPECT_EQ(host.switches.size(), 4u);
}

TEST_F(DayEnd, TheFormOpensOnceADaySavedWithTheMusicStoppedAndAnsweringToTheCore) {
    PlayOn(1, 2);
    core->CurrentGame->Score = 0;
    AllTrucksGone();
    // With no current handler, the form still answers to the core, so the core must hand itself to
    // ShowDialog as the caller.
    host.Currenthandler = nullptr;  // a dialog host may be current when it comes
    core->EndGame(true);
    EXPECT_EQ(ShownKinds(), std::vector<int32_t>{C::EndOfGameDialog});
    EXPECT_EQ(dialogs->PreviousHandler.get(), core);
    ASSERT_EQ(host.switches.size(), 1u);
    EXPECT_EQ(host.switches[0].first, dialogs);
    EXPECT_FALSE(host.switches[0].second);
    EXPECT_EQ(music->stops, 1);
    EXPECT_TRUE(Saved());
    // A lost day moves the profile nowhere.
    EXPECT_EQ(profile->subLevel, 0);

    // A landing and the last truck in the same frame: still one form.
    core->EndGame(false);
    core->EndGame(true);
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // The repeated calls do not save a second time either.
    EXPECT_FALSE(Saved());

    // The next day may end again.
    core->StartGame(core->AvailableLevels[0]->SubLevels[1]);
    // StartGame lets the day end again, so once the trucks leave a second form is shown.
    AllTrucksGone();
    core->EndGame(false);
    EXPECT_EQ(dialogs->shown.size(), 2u);
}
