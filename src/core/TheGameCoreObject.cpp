// The game core's set-up and content.
#include "core/TheGameCoreObject.h"

#include <cctype>
#include <iterator>
#include <utility>

#include "audio/MusicPlayerInterface.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/LevelObject.h"
#include "objects/NonRecyclableChuteObject.h"
#include "objects/StorageObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TrashProcessor.h"
#include "objects/TruckObject.h"
#include "objects/bouncerObject.h"
#include "objects/toolTipObject.h"
#include "objects/upgradeButtonObject.h"
#include "platform/base/Numbers.h"
#include "platform/desktop/Alert.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/PictureObject.h"
#include "platform/system/DebugLog.h"
#include "screens/ScreenHost.h"
#include "services/AwardObject.h"
#include "services/PictureHelpers.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "tutorial/TutorialObject.h"

namespace {

// The career's five places in map order: name, folder code, the centre of
// their button on the world map and their bonus scale.
struct LocationRow {
    const char* name;
    const char* id;
    int32_t mapX;
    int32_t mapY;
    // The bonus scale runs from 0.5 at the first place to 1.5 at the fifth, in steps of 0.25.
    // StartGame copies it back from this table at every day's start.
    double bonusValue;
};
// Row order gives the location index l that MakeCareerDay prices by. Row 0 is the location the
// tutorial day and loadGraphic's fallback folder use.
constexpr LocationRow kLocations[] = {
    {"Hawaii", "HI", 75, 308, 0.5},   {"New York", "NY", 234, 256, 0.75},
    {"Leipzig", "DE", 403, 232, 1.0}, {"Taipei", "TW", 618, 294, 1.25},
    {"Sydney", "AU", 666, 415, 1.5},
};
// StartGame's last visibility step is at day 8, so days 9 and 10 run the full plant.
constexpr int32_t kDaysPerLocation = 10;

// The day-intro message of day d at location l.
std::string BeginningMessage(int32_t l, int32_t d) {
    // Only day 1 differs by location: one text for the first place, one for the second, and a
    // shared one for the other three. Day 10, like any value outside 1 to 9, falls to the default
    // text.
    switch (d) {
        case 1:
            if (l == 0) {
                return JoinLines({"Today we start your first", "day of work. Remember",
                                  "your training and keep A", "cool head as you work to",
                                  "please all your customers"});
            }
            if (l == 1) {
                return JoinLines({"Welcome to the new plant.", "Now there\u2019s all kinds of",
                                  "Garbage coming through,", "make sure to only process",
                                  "the right kind."});
            }
            return JoinLines({"Good luck on your first", "day at the new plant.",
                              "Not that you will need", "it with your skills."});
        case 2:
            return JoinLines({"Another conveyer has been", "installed. It doubles the",
                              "garbage coming through."});
        case 3:
            return JoinLines({"A second washing machine", "allows you to clean two",
                              "lots of garbage at once."});
        case 4:
            return JoinLines({"More customers will be", "coming in today, let\u2019s make",
                              "sure we fill each truck to", "its minimum to make them", "happy."});
        case 5:
            return JoinLines({"Another conveyer has been", "installed. Increasing the",
                              "garbage coming through."});
        case 6:
            return JoinLines(
                {"Word is getting around", "this recycling center is", "really working."});
        case 7:
            return JoinLines({"Good work, remember to", "reach the minimum of each",
                              "truck to make the driver", "happy."});
        case 8:
            return JoinLines(
                {"Another Compactor has", "been installed. Increasing", "The garbage we process."});
        case 9:
            return JoinLines({"I know that its hard work", "at the moment, but keep",
                              "it up, your doing so well."});
        default:
            return JoinLines(
                {"This is it, your last day", "working here. Lets make it", "a day to remember."});
    }
}

// The end-of-day message of day d, the same at every location.
std::string EndOfDayMessage(int32_t d) {
    // Day 10, like any value outside 1 to 9, takes the closing message.
    switch (d) {
        case 1:
            return JoinLines({"Well done today, we shall", "get another conveyer", "tomorrow."});
        case 2:
            return JoinLines({"Brilliant work, getting ", "another washer might   ",
                              "help shift more garbage."});
        case 3:
            return JoinLines(
                {"Well done and keep up the", "good work, A new storage", "shelf will help."});
        case 4:
            return JoinLines({"With that extra customer", "coming lets get another",
                              "conveyer in here to help"});
        case 5:
            return JoinLines(
                {"Its excellent that we   ", "are busier every day,  ", "everything is awesome."});
        case 6:
            return JoinLines({"We have room for one   ", "more washer, it will help", "a lot."});
        case 7:
            return JoinLines({"With the increase in    ", "customers, we will have",
                              "to get another compactor"});
        case 8:
            return JoinLines(
                {"Wow, this is amazing,  ", "you are working really  ", "well, keep it up."});
        case 9:
            return JoinLines({"In a couple of days your", "replacement will be",
                              "here, and you can take ", "a break."});
        default:
            return JoinLines({"Congratulations for     ", "setting up this amazing",
                              "recycling center, Time  ", "for a well earned trip."});
    }
}

// Career day d at location l: prices, goals and truck rules grow with both.
std::shared_ptr<SubLevelObject> MakeCareerDay(const std::shared_ptr<LevelObject>& location,
                                              int32_t l, int32_t d) {
    // The day reaches its location through Level, which StartGame and DayLocation read with
    // lock(). The location must therefore stay held in AvailableLevels for the day to find it.
    auto day = std::make_shared<SubLevelObject>();
    day->Number = d;
    // The name is the location's name plus the day, for example "Hawaii 1".
    day->Name = location->Name + " " + std::to_string(d);
    day->Level = location;
    // Worked through for l=3 (Taipei), d=2: itemPrice = 4 + 1 + 3 = 8. Quota = 35 × 8 = 280, then
    // 280 × 1.55 = 434. ExpertQuota = 55 × 8 = 440, then 682. minLoad = 4 × 1.75 + 1 = 8.
    day->itemPrice = (4.0 + d / 2.0) + l;
    // The goals are taken whole twice: once before the factor, once after.
    day->Quota = platform::toInt((5 + 15 * d) * day->itemPrice);
    day->ExpertQuota = platform::toInt((5 + 25 * d) * day->itemPrice);
    day->Time = 240000.0;
    day->BonusReleaseDelay = 60000.0;
    day->minLoad = platform::toInt((l + 1) * 1.75 + d / 2.0);
    day->Quota = platform::toInt(day->Quota * 1.55);
    day->ExpertQuota = platform::toInt(day->ExpertQuota * 1.55);
    // Truck waits narrow in three steps: days 1–3 wait 45 to 60 s, days 4–6 wait 30 to 60 s, and
    // days 7 on wait 30 to 45 s.
    if (d < 4) {
        day->MinTruckWaitingTimeAsSeconds = 45;
        day->MaxTruckWaitingTimeAsSeconds = 60;
    } else if (d < 7) {
        day->MinTruckWaitingTimeAsSeconds = 30;
        day->MaxTruckWaitingTimeAsSeconds = 60;
    } else {
        day->MinTruckWaitingTimeAsSeconds = 30;
        day->MaxTruckWaitingTimeAsSeconds = 45;
    }
    // Both texts come from the same l and d, but only the intro depends on l.
    day->BeginingMessage = BeginningMessage(l, d);
    day->EndofLevelMessage = EndOfDayMessage(d);
    return day;
}

// One award: its key, texts, the total that earns it and its two pictures in
// the awards folder.
struct AwardRow {
    const char* name;
    const char* shortMessage;
    const char* message;
    int32_t type;
    int32_t value;
    const char* image;
    const char* thumbnail;
};
constexpr int32_t kSatisfied = AwardObject::SatisfiedCustomersAwardType;
// Every customer award has the satisfied-customers type, with totals 50, 116, 182 and 250.
constexpr AwardRow kCustomerAwards[] = {
    {"basicSatisfied", "50 Satisfied", "50th Satisfied Customer", kSatisfied, 50,
     "satisfiedCustomer50Large.png", "satisfiedCustomer50Small.png"},
    {"bronzeSatisfied", "116 Satisfied", "116th Satisfied Customer", kSatisfied, 116,
     "satisfiedCustomerl116Large.png", "satisfiedCustomerl116Small.png"},
    {"silverSatisfied", "182 Satisfied", "182nd Satisfied Customer", kSatisfied, 182,
     "satisfiedCustomerl182Large.png", "satisfiedCustomerl182Small.png"},
    {"goldSatisfied", "250 Satisfied", "250th Satisfied Customer", kSatisfied, 250,
     "satisfiedCustomer250Large.png", "satisfiedCustomer250Small.png"},
};
// These sixteen are appended after the four customer awards, so after start-up they hold indices 4
// to 19 of availableAwards.
constexpr AwardRow kMaterialAwards[] = {
    {"saved1Tree", "Saved 1 Tree", "to save one Tree", 3, 120, "singleTreeLarge.png",
     "singleTreeSmall.png"},
    {"glazedSmallHouse", "Small House", "to glaze a small house", 2, 360, "smallHouseLarge.png",
     "smallHouseSmall.png"},
    {"500TuppaWare", "Tupperware", "to make 500 Tuppa Ware sets", 1, 250, "tuppawareLarge.png",
     "tuppawareSmall.png"},
    {"6Bicycles", "6 Bicycles", "to make 6 Mountain Bikes", 0, 150, "sixBicyclesLarge.png",
     "sixBicyclesSmall.png"},
    {"2Mopeds", "2 Mopeds", "to make 2 Moped Scooters", 0, 510, "twoScootersLarge.png",
     "twoScootersSmall.png"},
    {"5PoolLiners", "5 Pool Liners", "to make 5 Swimming Pool Liners", 1, 600,
     "fivePoolLinersLarge.png", "fivePoolLinersSmall.png"},
    {"5Trees", "Saved 5 trees", "to save 5 Trees", 3, 600, "fiveTreesLarge.png",
     "fiveTreesSmall.png"},
    {"smallApartment", "Small Apartment", "to glaze a small condos complex", 2, 1050,
     "smallApartmentsLarge.png", "smallApartmentsSmall.png"},
    {"1Motorbike", "Motorcycle", "to make a Motorcycle", 0, 800, "oneMotorbikeLarge.png",
     "oneMotorbikeSmall.png"},
    {"gardenFurniture", "Garden Furniture", "to make 75 Pool Recliners", 1, 900,
     "75PoolChairsLarge.png", "75PoolChairsSmall.png"},
    {"1400Magazines", "Magazines", "to make 1400 magazines", 3, 1232, "1400magazinesLarge.png",
     "1400magazinesSmall.png"},
    {"largeApartment", "Large Apartment", "to glaze a large Condo Complex", 2, 1400,
     "LargeApartmentsLarge.png", "LargeApartmentsSmall.png"},
    {"11PoolLiners", "11 Pool Liners", "to make 11 Swimming Pool Liners", 1, 1320,
     "elevenPoolLinersLarge.png", "elevenPoolLinersSmall.png"},
    {"aSmallCar", "Small Car", "to make a small car", 0, 1600, "oneCarLarge.png",
     "oneCarSmall.png"},
    {"saved15Trees", "Saved 15 Trees", "to save 15 Trees", 3, 1800, "fifteenTreesLarge.png",
     "fifteenTreesSmall.png"},
    {"hugeOffice", "Huge Office", "to glaze a huge Office Block", 2, 1700, "OfficeBlockLarge.png",
     "OfficeBlockLarge.png"},
};

// Appends a group of awards under one title. The pictures are only located;
// the award dialog and the my-awards screen open them.
template <size_t N>
void AppendAwards(const std::string& title, const AwardRow (&rows)[N]) {
    // N comes from the array's own type, so a table needs no separate count. One AwardObject is
    // pushed per row, in table order.
    for (const AwardRow& row : rows) {
        SharedGameFunctions::availableAwards.push_back(std::make_shared<AwardObject>(
            row.name, title, row.shortMessage, row.message, row.type, row.value,
            SharedGameFunctions::awardsFolder().Child(row.image),
            SharedGameFunctions::awardsFolder().Child(row.thumbnail)));
    }
}

}  // namespace

// Lines are joined with a carriage return between them and none at either end. For example, {"a",
// "", "b"} gives "a\r\rb", an empty entry making a blank line, and an empty list gives an empty
// string.
std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        if (!first) {
            text += '\r';
        }
        text += line;
        first = false;
    }
    return text;
}

void TheGameCoreObject::Constructor(ScreenHost* window) {
    GameHandlerClass::Constructor(window);
    // The plant redraws little of its frame each time: the frame starts
    // from the cache layer only where something changed.
    copyChangesOnly = true;
    // The career: five locations of ten days each, built once per run.
    AvailableLevels.clear();
    for (const LocationRow& row : kLocations) {
        // l is the 0-based index the location will have once pushed. It drives the day prices,
        // while the location's Number is l + 1.
        const int32_t l = int32_t(AvailableLevels.size());
        auto location = std::make_shared<LevelObject>();
        location->Number = l + 1;
        location->Name = row.name;
        location->ID = row.id;
        location->MapLocationX = row.mapX;
        location->MapLocationY = row.mapY;
        location->BonusValue = row.bonusValue;
        // Each day is built with its location already in hand, so its Level is the very object
        // AvailableLevels holds.
        for (int32_t d = 1; d <= kDaysPerLocation; ++d) {
            location->SubLevels.push_back(MakeCareerDay(location, l, d));
        }
        AvailableLevels.push_back(location);
    }
    BuildPlant();
    // The award table is content: built afresh, never doubled by a second
    // start-up in one process.
    SharedGameFunctions::availableAwards.clear();
    // Customer awards go in first, so they take indices 0 to 3.
    AppendAwards("Congratulations, you served your", kCustomerAwards);
    AppendAwards("Excellent, you have recycled enough", kMaterialAwards);
}

// The plant is the same everywhere and on every day: a day only hides,
// shows and resets these objects by their index in the typed lists.
void TheGameCoreObject::BuildPlant() {
    // Three passes, one per lane. Each adds a belt, a washer, a truck and a shelf, and only the
    // first two add a compactor: 3 belts, 5 machines, 3 trucks and 3 shelves, each also pushed
    // onto UpdateAbleObjects.
    for (int32_t i = 0; i < 3; ++i) {
        auto belt = std::make_shared<ConveyerObject>();
        Conveyers.push_back(belt);
        belt->Height = 474;
        belt->Width = 64;
        belt->Top = 64;
        // Belt i sits at 128 − 64·i: belt 0 at 128, belt 1 at 64 and belt 2 at 0, so the first
        // belt is the rightmost.
        belt->Left = 2 * belt->Width - i * belt->Width;
        belt->Name = "Trash Conveyer";
        belt->Host = this;
        UpdateAbleObjects.push_back(belt);

        auto washer = std::make_shared<TrashProcessor>();
        Machines.push_back(washer);
        washer->MachineType = MachineTypeWasher;
        washer->ProcessingTime = 8000.0;
        washer->Height = 180;
        washer->Width = 90;
        washer->Top = 74;
        washer->Name = "Trash Washer";
        washer->Host = this;
        UpdateAbleObjects.push_back(washer);

        if (i < 2) {
            auto compactor = std::make_shared<TrashProcessor>();
            Machines.push_back(compactor);
            compactor->MachineType = MachineTypeCompactor;
            compactor->ProcessingTime = 3000.0;
            compactor->Height = 200;
            compactor->Width = 100;
            compactor->Top = 285;
            compactor->Name = "Trash Compactor";
            compactor->Host = this;
            UpdateAbleObjects.push_back(compactor);
        }

        auto truck = std::make_shared<TruckObject>();
        Trucks.push_back(truck);
        truck->Host = this;
        truck->Width = 330;
        truck->Height = 250;
        truck->Name = "Truck";
        truck->ID = i;
        UpdateAbleObjects.push_back(truck);

        auto shelf = std::make_shared<StorageObject>();
        shelf->Name = "Storage " + std::to_string(i);
        shelf->Width = 120;
        shelf->Height = 58;
        shelf->Left = 421;
        shelf->Host = this;
        UpdateAbleObjects.push_back(shelf);
        StorageAreas.push_back(shelf);
    }
    // Machines hold washer, compactor, washer, compactor, washer in push order. So washer 0 sits
    // at 209, compactor 0 at 204, washer 1 at 319, compactor 1 at 315 and washer 2 at 429.
    // StartGame's Machines[2], [3] and [4] rely on this same order.
    const int32_t machineLefts[] = {209, 204, 319, 315, 429};
    for (size_t m = 0; m < Machines.size(); ++m) {
        Machines[m]->Left = machineLefts[m];
    }
    // Shelf 0 is lowest at 427, with shelves 1 and 2 above it at 360 and 293.
    StorageAreas[2]->Top = 293;
    StorageAreas[1]->Top = 360;
    StorageAreas[0]->Top = 427;
    const int32_t truckTops[] = {60, 208, 359};
    const int32_t truckWalls[] = {524, 531, 542};
    for (size_t t = 0; t < Trucks.size(); ++t) {
        Trucks[t]->Top = truckTops[t];
        Trucks[t]->LeftHandWall = truckWalls[t];
    }
    // Neighbouring lanes share rows: the truck drawing redraws that strip.
    for (size_t t = 0; t + 1 < Trucks.size(); ++t) {
        TruckObject& upper = *Trucks[t];
        TruckObject& lower = *Trucks[t + 1];
        // Truck 0 ends at 60 + 250 = 310, which is 102 rows into truck 1 at 208. So its
        // OverLapBottom and truck 1's OverLapTop are 102, and its overlapBottomY is 250 − 102 =
        // 148. Trucks 1 and 2 give 99 and 151.
        upper.OverLapBottom = upper.Top + upper.Height - lower.Top;
        upper.overlapBottomY = upper.Height - upper.OverLapBottom;
        lower.OverLapTop = upper.OverLapBottom;
    }

    // CurrentGame holds a pointer to AvailableLevels itself, so it sees the BonusValue changes
    // made by StartGame and RaiseEndlessDifficulty.
    CurrentGame = std::make_shared<CurrentGameSettings>();
    CurrentGame->Locations = &AvailableLevels;
    pauseButton = std::make_shared<DialogButton>("pauseButton", "\u00B1 Pause", 616, 555, 150, 30,
                                                 0, false, false);
    skipButton = std::make_shared<DialogButton>("skipButton", "Skip Tutorial", 600, 505, 200, 30, 1,
                                                false, false);
    skipButton->CenterX(694);

    WasteChute = std::make_shared<NonRecyclableChuteObject>();
    WasteChute->Left = 0;
    WasteChute->Height = 63;
    WasteChute->Width = 192;
    // Top 537 plus height 63 puts the chute's bottom edge at row 600.
    WasteChute->Top = 537;
    WasteChute->Name = "wasteChute";
    WasteChute->Host = this;
    UpdateAbleObjects.push_back(WasteChute);

    auto upgrade = std::make_shared<upgradeButtonObject>();
    upgrade->Name = "Upgrade Button";
    upgrade->Top = 519;
    upgrade->Left = 505;
    upgrade->Width = 60;
    upgrade->Height = 60;
    // This picture comes from the shared folder once, not from a location folder, so loadGraphics
    // never replaces it.
    upgrade->backgroundImage = SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::mySharedFolder().Child("updateButton.png"), false);
    UpgradeButton = upgrade;
    UpdateAbleObjects.push_back(UpgradeButton);
}

// The tutorial day's record: on the first location, whichever day was asked.
std::shared_ptr<SubLevelObject> TheGameCoreObject::MakeTutorialDay() const {
    // A new record on every call. Level is set only when AvailableLevels has entries; with none,
    // the day has no location and loadGraphics loads nothing.
    auto day = std::make_shared<SubLevelObject>();
    if (!AvailableLevels.empty()) {
        day->Level = AvailableLevels[0];
    }
    day->minLoad = 5;
    day->BonusReleaseDelay = 30000.0;
    day->BeginingMessage = JoinLines(
        {"           Tutorial Level", "", "everything here is set up", "to get you started with",
         "the basics of running A", "Recycling center.", "", "To jump right into the game",
         "without the tutorial, click", "\"Skip Tutorial\" at any time."});
    day->EndofLevelMessage =
        JoinLines({"Excellent work with your", "training, Next time it ", "will be for real."});
    day->ExpertQuota = 250;
    day->itemPrice = 5.0;
    day->MinTruckWaitingTimeAsSeconds = 30;
    day->Name = "Tutorial";
    // Number 0 passes none of StartGame's thresholds, so the tutorial plant is belt 0, washer 0,
    // compactor 0 and shelf 0 only.
    day->Number = 0;
    day->Quota = 0;
    day->Time = 30000.0;
    day->isFreePlay = false;
    return day;
}

void TheGameCoreObject::ShowOnNewDialogHost(int32_t kind, platform::DictionaryPtr data,
                                            GameHandlerPtr caller) {
    // Without a window there is nowhere to show the dialog, so no host is made.
    if (!Parent) {
        return;
    }
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(Parent);
    host->ShowDialog(kind, std::move(data), std::move(caller));
    // Current at once: no fade and no hand-over of the music.
    Parent->Currenthandler = host;
    // PreviousHandler gets the plant only when the plant is owned by a shared pointer; otherwise
    // weak_from_this yields an empty pointer.
    host->PreviousHandler = weak_from_this().lock();
}

namespace {

// A picture of the cartoons folder as a dialog page, opened as it is.
platform::Variant CartoonPage(const std::string& fileName) {
    const platform::FolderItem file =
        SharedGameFunctions::ResourcesFolder().Child("cartoons").Child(fileName);
    // The picture is read straight from its path, unlike loadGraphic, so it has no fallback folder
    // and no file-type check.
    return std::make_shared<platform::PictureObject>(platform::ImageFile::Read(file.Path()));
}

}  // namespace

// Puts the plant back to its start state and equips it for the day: the
// day's number decides how many belts, machines, shelves and trucks show. A
// player who has not seen the tutorial plays the tutorial day instead of a
// career day. Ends on the day's first screen, over the plant.
void TheGameCoreObject::StartGame(const std::shared_ptr<SubLevelObject>& givenDay) {
    // Both flags are cleared first, so a day started over another begins with them unset.
    dayEndedAtOnce = false;
    closingChainOpen = false;
    // An earlier tutorial is ended and dropped first. This way a career day after it runs without
    // tutorial restrictions.
    if (Tutorial) {
        Tutorial->kill();
        Tutorial.reset();
        tutorialRestrictions = false;
    }
    std::shared_ptr<SubLevelObject> day = givenDay;
    const auto& player = SharedGameFunctions::CurrentProfile;
    // The tutorial replaces the day only when a profile is loaded, has not seen the tutorial, a
    // day was given and that day is not endless. The given day is then not played this time.
    if (player && !player->seenTutorial && day && !day->isFreePlay) {
        Tutorial = std::make_shared<TutorialObject>();
        Tutorial->gameCore = this;
        Tutorial->left = 315;
        Tutorial->top = 320;
        day = MakeTutorialDay();
        tutorialRestrictions = true;
        auto pages = platform::Dictionary::Create();
        pages->SetValue("image0", CartoonPage("introductionPage1.jpg"));
        pages->SetValue("image1", CartoonPage("introductionPage2.jpg"));
        pages->SetValue("imageCount", int32_t(1));
        ShowOnNewDialogHost(DialogHandler::ImageViewerDialog, pages, nullptr);
    }
    // A day starts: the long-lived dialog host's dialog (the main menu, or
    // the one it was last given) is not seen again, as every way back to
    // that host shows it a new one. Its pictures go before the day's load;
    // the tutorial's pages above have the picture of it they need.
    if (Parent && Parent->Dialogs) {
        Parent->Dialogs->LetGoOfDialog();
    }
    // The endless ramp raises its location's bonus scale; a new day starts
    // from the built one, so career results never depend on endless play.
    for (size_t l = 0; l < AvailableLevels.size() && l < std::size(kLocations); ++l) {
        AvailableLevels[l]->BonusValue = kLocations[l].bonusValue;
    }

    // Effects of an earlier day go, flying eco-meter cells among them: no
    // cell of one day lands in the next.
    for (size_t i = UpdateAbleObjects.size(); i-- > 0;) {
        const NonTrashable* object = UpdateAbleObjects[i].get();
        if (dynamic_cast<const toolTipObject*>(object) ||
            dynamic_cast<const bouncerObject*>(object) || dynamic_cast<const Exploder*>(object) ||
            dynamic_cast<const FlyingExplodingObject*>(object)) {
            UpdateAbleObjects.erase(UpdateAbleObjects.begin() + std::ptrdiff_t(i));
        }
    }

    // Machines has the most entries (5), so this loop reaches every belt, truck and shelf, each
    // guarded by its own size. Trucks leave with no accepted type and shelves are emptied.
    for (size_t i = 0; i < Machines.size(); ++i) {
        Machines[i]->isHidden = true;
        Machines[i]->reset();
        if (i < Conveyers.size()) {
            Conveyers[i]->Reset();
            Conveyers[i]->isHidden = true;
        }
        if (i < Trucks.size()) {
            Trucks[i]->isHidden = true;
            Trucks[i]->AcceptedType = -1;
            Trucks[i]->Status = TruckStatusGone;
        }
        if (i < StorageAreas.size()) {
            StorageAreas[i]->Holding = nullptr;
            StorageAreas[i]->isHidden = true;
        }
    }

    // By now every piece is hidden, so a call with no day leaves the plant empty.
    if (!day) {
        return;  // nothing to play
    }
    // minLoad is shared by all trucks, so it is set for the day before any truck is reconfigured
    // below.
    TruckObject::minLoad = day->minLoad;
    // Reset leaves CurrentLevel alone, so the day is stored after it and survives.
    CurrentGame->Reset();
    CurrentGame->CurrentLevel = day;
    if (WasteChute) {
        WasteChute->WastedProcessed = 0;
    }
    MouseAttachment = nullptr;
    soundedTimesUp = false;

    const auto& profile = SharedGameFunctions::CurrentProfile;
    // Endless play always starts with 3 eco-points, and career days carry the profile's. A 0 from
    // the profile, or a missing profile leaving Reset's 0, is raised to 1 below.
    if (day->isFreePlay) {
        CurrentGame->ecoPoints = 3;
    } else if (profile) {
        CurrentGame->ecoPoints = profile->ecoPoints;
        CurrentGame->ecoPointBreak = profile->tempECOpoints;
    }
    if (UpgradeButton) {
        // The upgrade button shows on endless days only.
        UpgradeButton->isHidden = !day->isFreePlay;
    }
    if (CurrentGame->ecoPoints == 0) {
        CurrentGame->ecoPoints = 1;
    }
    // Graphics load only after CurrentLevel is set, because loadGraphics finds the location
    // through it. Playing the same location again skips the load.
    loadGraphics(false);
    // The song waits paused; it starts when the plant becomes current.
    if (MusicPlayer) {
        MusicPlayer->Reset();
        MusicPlayer->Play(SharedGameFunctions::mySoundsFolder().Child("background.mp3"),
                          MusicPlayerInterface::LoopingTypeRepeat, false);
    }

    // The index uses below need at least 3 belts, 5 machines, 3 shelves and 3 trucks.
    if (Conveyers.size() < 3 || Machines.size() < 5 || StorageAreas.size() < 3 ||
        Trucks.size() < 3) {
        return;  // no plant built
    }
    const int32_t n = day->Number;
    for (const NonTrashablePtr& base :
         {NonTrashablePtr(Conveyers[0]), NonTrashablePtr(Machines[0]), NonTrashablePtr(Machines[1]),
          NonTrashablePtr(StorageAreas[0])}) {
        base->isHidden = false;
    }
    // While the tutorial runs, truck 0 stays hidden.
    if (!Tutorial) {
        Trucks[0]->isHidden = false;
        Trucks[0]->Reconfigure();
    }
    // Day n shows belt 1 from day 2, washer 1 from 3, shelf 1 and truck 1 from 4, belt 2 from 5,
    // shelf 2 from 6, washer 2 and truck 2 from 7, and compactor 1 from 8. Day 3, for example, has
    // two belts, two washers, one compactor, one shelf and one truck.
    StorageAreas[1]->isHidden = !(n > 3);
    StorageAreas[2]->isHidden = !(n > 5);
    Conveyers[1]->isHidden = !(n > 1);
    Conveyers[2]->isHidden = !(n > 4);
    Machines[2]->isHidden = !(n > 2);
    Machines[4]->isHidden = !(n > 6);
    Machines[3]->isHidden = !(n > 7);
    // Belt 0 is set to 30 and belts 1 and 2 copy it, so every belt runs at one speed.
    Conveyers[0]->pixelsPerSecond(30);
    if (n > 3) {
        Trucks[1]->isHidden = false;
        Trucks[1]->Reconfigure();
    }
    Conveyers[1]->pixelsPerSecond(Conveyers[0]->pixelsPerSecond());
    Conveyers[2]->pixelsPerSecond(Conveyers[0]->pixelsPerSecond());
    if (n > 6) {
        Trucks[2]->isHidden = false;
        Trucks[2]->Reconfigure();
    }
    KeepItemsForTheDay();
    // The status turns to playing only after every piece is placed and shown.
    status = StatusPlaying;
    UpdateDropLocations(nullptr);
    createBackground();
    UpdateBackground();

    // The day's first screen: the tutorial over its pages, a new location's
    // picture page, or the day intro.
    const auto location = day->Level.lock();
    if (Tutorial) {
        Tutorial->run();
    } else if (day->Number == 1 && location && location->Number > 1 && !day->isFreePlay) {
        auto page = platform::Dictionary::Create();
        page->SetValue("image0", CartoonPage(location->ID + ".jpg"));
        ShowOnNewDialogHost(DialogHandler::ImageViewerDialog, page, nullptr);
    } else {
        // The intro takes the plant's picture for its backdrop.
        HandOverCacheAtNextScreenShot();
        ShowOnNewDialogHost(DialogHandler::BeginningOfGameDialog, nullptr, weak_from_this().lock());
        // The flag is cleared after the dialog is shown, so a hand-over the dialog did not take
        // cannot reach a later screenshot.
        handOverCache_ = false;
    }
}

platform::PicturePtr TheGameCoreObject::ScreenShot() {
    // std::exchange reads and clears the flag in one step, so each request hands the cache over at
    // most once. Without the flag or a background, the base screenshot is returned.
    if (!std::exchange(handOverCache_, false) || !backgroundImage) {
        return GameHandlerClass::ScreenShot();
    }
    // With no cache yet, one is drawn first, so there is always a picture to hand over.
    if (!BackgroundCache) {
        drawCacheAnew();
    }
    // The cache with the foreground drawn over it is the plant's picture as
    // a new one would hold it.
    platform::PicturePtr shot = std::move(BackgroundCache);
    BackgroundCache = nullptr;
    platform::Graphics g = shot->GetGraphics();
    handleUpdateForeground(g);
    return shot;
}

void TheGameCoreObject::RaiseEndlessDifficulty() {
    // Only an endless day rises; with a career day or no day, nothing changes.
    const auto day = CurrentGame ? CurrentGame->CurrentLevel : nullptr;
    if (!day || !day->isFreePlay) {
        return;
    }
    // Each call raises the number and the minimum load by 1, and the price by 1 only when the new
    // number is odd. Going from 3 to 4 adds nothing to the price; from 4 to 5 adds 1.
    day->Number += 1;
    day->itemPrice += day->Number % 2;
    day->minLoad += 1;
    // On every number divisible by 4, the location's bonus scale grows by 1 and both waits shorten
    // by 1 s. A 45–60 s range becomes 44–59 s.
    if (day->Number % 4 == 0) {
        if (const auto location = day->Level.lock()) {
            location->BonusValue += 1.0;
        }
        // Lowering the range past 1 s would leave no whole second to wait.
        if (day->MinTruckWaitingTimeAsSeconds > 1) {
            // Both bounds move together, so the gap between minimum and maximum wait stays the
            // same.
            day->MinTruckWaitingTimeAsSeconds -= 1;
            day->MaxTruckWaitingTimeAsSeconds -= 1;
        }
    }
    // The shared truck minimum is refreshed so trucks on the running day use the raised value.
    TruckObject::minLoad = day->minLoad;
}

// An endless game at a location: a fresh free-play day with the endless
// game's starting values every time.
void TheGameCoreObject::StartQuickGame(int32_t locationIndex) {
    // An index outside the locations starts nothing.
    if (locationIndex < 0 || size_t(locationIndex) >= AvailableLevels.size()) {
        return;
    }
    // A new record is made on every call, so rises from an earlier endless game never carry over.
    // StartGame also restores the location's bonus scale.
    auto day = std::make_shared<SubLevelObject>();
    day->isFreePlay = true;
    day->itemPrice = 4.0;
    day->Time = 180000.0;
    day->BonusReleaseDelay = 60000.0;
    day->Level = AvailableLevels[size_t(locationIndex)];
    day->minLoad = 2;
    day->MinTruckWaitingTimeAsSeconds = 45;
    day->MaxTruckWaitingTimeAsSeconds = 60;
    day->BeginingMessage = JoinLines(
        {"        The Endless Game", "", "Trucks will keep coming.", "You need to Fill them for",
         "as long as you can, each", "unfilled Truck will cost an", "Eco-Point, If you lose all",
         "your eco-points the game", "will end. Use the \u201CBuy\u201D", "button to purchase more",
         "equipment. Good Luck and", "Have Fun."});
    StartGame(day);
}

namespace {

// The day's location, or nothing before a day is set.
std::shared_ptr<LevelObject> DayLocation(const CurrentGameSettings* game) {
    // Both a missing game and a missing day give no location, as does a location no longer held.
    return game && game->CurrentLevel ? game->CurrentLevel->Level.lock() : nullptr;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string LowerCase(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values other than EOF.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

bool TheGameCoreObject::locationFolderMissing(const platform::FolderItem& folder) {
    // An existing folder returns false at once, with no alert.
    if (folder.Exists()) {
        return false;
    }
    // The alert and the quit happen only once. Every later missing folder returns true quietly, so
    // callers just skip their loads.
    if (!quittingForMissingFolder) {
        quittingForMissingFolder = true;
        platform::Alert::Show("Missing Resources Folder " + Quoted(folder.Path()) +
                              " gotta quit, sorry :-(");
        // Without its pictures the game cannot go on: a failure, not a
        // normal end.
        if (Parent) {
            Parent->Quit(1);
        }
    }
    return true;
}

platform::PicturePtr TheGameCoreObject::loadGraphic(const std::string& fileName) {
    const auto location = DayLocation(CurrentGame.get());
    // No day, no location or an empty location list gives no picture.
    if (!location || AvailableLevels.empty()) {
        return nullptr;
    }
    const platform::FolderItem resources = SharedGameFunctions::ResourcesFolder();
    platform::FolderItem folder = resources.Child(location->ID);
    if (locationFolderMissing(folder)) {
        return nullptr;
    }
    platform::FolderItem file = folder.Child(fileName);
    if (!file.Exists()) {
        // A location borrows many pictures from the first one: the lines go
        // to the debug log file, not to the player's terminal.
        platform::DebugLog::Note("Looking for " + Quoted(fileName) + " in " +
                                 Quoted(folder.Path()) +
                                 " failed, resorting to primary level graphics.");
        // The fallback is the first location's folder, so for the first location this looks in the
        // same folder again.
        folder = resources.Child(AvailableLevels[0]->ID);
        if (locationFolderMissing(folder)) {
            return nullptr;
        }
        file = folder.Child(fileName);
        if (!file.Exists()) {
            platform::DebugLog::Note("Looking for " + Quoted(fileName) +
                                     " in primary level graphics failed, bailing out.");
            return nullptr;
        }
    }
    // The type is read from the last four characters, lower-cased, so "Truck.PNG" counts as
    // ".png". A name shorter than four characters is compared whole and matches neither type.
    const std::string ending =
        LowerCase(fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : fileName);
    if (ending == ".png") {
        return SharedGameFunctions::OpenAsPNG(file, false);
    }
    if (ending == ".jpg") {
        return platform::ImageFile::Read(file.Path());
    }
    // Any other ending, ".gif" for example, gives an alert and no picture.
    platform::Alert::Show("Unknown File Type for file " + file.Path());
    return nullptr;
}

void TheGameCoreObject::loadGraphics(bool force) {
    const auto location = DayLocation(CurrentGame.get());
    // Nothing loads before a day has a location, or once a missing folder has started the quit.
    if (!location || quittingForMissingFolder) {
        return;
    }
    // Case is ignored, so a location "ny" after a last load of "NY" keeps the pictures. Passing
    // force reloads anyway.
    if (!force && LowerCase(location->ID) == LowerCase(LastLoadedLevelID)) {
        return;
    }
    // Updates pause and the cover shows for the whole load. No return comes between here and the
    // resume, so updates always come back.
    if (Parent) {
        Parent->pauseUpdates();
        Parent->showLoadingCover();
    }
    using TP = TrashProcessor;
    using TO = TruckObject;
    // Each entry pairs a file with the static field it fills, shared by every washer, compactor,
    // belt or shelf. A missing picture leaves its field null.
    const std::pair<const char*, platform::PicturePtr*> singles[] = {
        {"washingMachineReady.png", &TP::washerReadyImage},
        {"washingMachineBusy.png", &TP::washerBusyImage},
        {"washingMachineHighlight.png", &TP::washerHighlight},
        {"compactingMachineReady.png", &TP::compactingReady},
        {"compactingMachineBusy.png", &TP::compactingBusy},
        {"compactingMachineHighl.png", &TP::compactingHighlight},
        {"compactedGlass.png", &TP::compactedGlass},
        {"compactedPaper.png", &TP::compactedPaper},
        {"compactedPlastic.png", &TP::compactedPlastic},
        {"compactedMetal.png", &TP::compactedMetal},
        {"cleanGlass.png", &TP::cleanGlass},
        {"cleanPaper.png", &TP::cleanPaper},
        {"cleanMetal.png", &TP::cleanMetal},
        {"cleanPlastic.png", &TP::cleanPlastic},
        {"steam.png", &TP::steam},
        {"conveyer.png", &ConveyerObject::conveyerBackground},
        {"storage.png", &StorageObject::emptyStorage},
        {"storageHighlight.png", &StorageObject::HighLightedStorage},
    };
    for (const auto& [name, destination] : singles) {
        *destination = loadGraphic(name);
    }
    // One file per slot of the fixed wheel array, numbered from 0. A missing frame leaves its slot
    // null instead of being converted.
    for (size_t frame = 0; frame < TO::wheelAnimation.size(); ++frame) {
        platform::PicturePtr wheel = loadGraphic("wheelAnimation" + std::to_string(frame) + ".png");
        TO::wheelAnimation[frame] =
            wheel ? SharedGameFunctions::convertMaskto1Bit(*wheel) : nullptr;
    }
    const std::pair<const char*, platform::PicturePtr*> trucks[] = {
        {"truckHighlight.png", &TO::highlightedImage},
        {"truckGreenMoving.png", &TO::greenTruckMoving},
        {"truckGreenReady.png", &TO::greenTruckReady},
        {"truckBlueMoving.png", &TO::grayTruckMoving},
        {"truckBlueReady.png", &TO::grayTruckReady},
        {"truckRedMoving.png", &TO::redTruckMoving},
        {"truckRedReady.png", &TO::redTruckReady},
        {"truckYellowMoving.png", &TO::yellowTruckMoving},
        {"truckYellowReady.png", &TO::yellowTruckReady},
        {"truckShadow.png", &TO::Shadow},
        {"truckSatisfiedTick.png", &TO::satisfiedTick},
    };
    for (const auto& [name, destination] : trucks) {
        *destination = loadGraphic(name);
    }
    // Both chute pictures are loaded even without a chute; they are then not kept.
    platform::PicturePtr chute = loadGraphic("wasteChute.jpg");
    platform::PicturePtr chuteLit = loadGraphic("wasteChuteHighlighted.jpg");
    if (WasteChute) {
        WasteChute->backgroundImage = chute;
        WasteChute->backgroundImageHighlighted = chuteLit;
    }
    const std::pair<std::vector<const char*>, std::vector<platform::PicturePtr>*> arrays[] = {
        {{"trashMetalCan1.png", "trashMetalCan2.png", "trashMetalCan3.png", "trashMetalCan4.png",
          "trashMetalCan5.png", "trashMetalCan6.png"},
         &trashImagesMetal},
        {{"trashGlassBottle1.png", "trashGlassBottle2.png", "trashGlassBottle3.png"},
         &trashImagesGlass},
        {{"trashPaper1.png", "trashPaper2.png", "trashPaper3.png"}, &trashImagesPaper},
        {{"trashPlasticBottle1.png", "trashPlasticBottle2.png", "trashPlasticBottle3.png"},
         &trashImagesPlastic},
        {{"bonusMultiplier.png", "bonusCashMoney.png", "bonusPhone.png", "bonusCamera.png",
          "bonusPsp.png", "bonusiPod.png", "bonusNecklace.png", "bonusQuiverfallArrow.png",
          "bonusQuiverfallChampion.png"},
         &bonusItemImages},
        {{"trashFooditem3.png", "trashFooditem2.png", "trashFooditem1.png"}, &trashImagesFood},
    };
    // Each list is emptied and refilled in name order. A missing picture still takes its slot as
    // null, so each index keeps matching its name.
    for (const auto& [names, destination] : arrays) {
        destination->clear();
        for (const char* name : names) {
            destination->push_back(loadGraphic(name));
        }
    }

    // Sounds come from the shared sounds folder, not a location folder, so every location sounds
    // the same.
    const platform::FolderItem sounds = SharedGameFunctions::mySoundsFolder();
    const std::pair<const char*, SoundEffectPtr*> effects[] = {
        {"washer.wav", &TP::washerSound},
        {"compactor.wav", &TP::compactorSound},
        {"madeCash.wav", &soundEffectMadeCash},
        {"multiplier.wav", &soundEffectMultiplier},
        {"lostCash.wav", &soundEffectLostCash},
        {"madeSatisfaction.wav", &soundEffectMadeSatisfaction},
        {"lostSatisfaction.wav", &soundEffectLostSatisfaction},
        {"processedGarbage.wav", &soundEffectPickUpProcessedGarbage},
        {"timeUp.wav", &soundEffectTimesUp},
        {"truckArriving.wav", &TO::soundEffectArriving},
        {"truckWarning.wav", &TO::soundEffectWarning},
        {"truckLeaving.wav", &TO::soundEffectLeaving},
    };
    // Each load replaces every effect, so the panning below is set again on the new objects each
    // time.
    for (const auto& [name, destination] : effects) {
        *destination = OpenAsSoundEffectOnFirstPlay(sounds.Child(name));
    }
    // The trucks' sounds come from the middle, wherever the truck stands.
    for (const SoundEffectPtr& truckSound :
         {TO::soundEffectArriving, TO::soundEffectWarning, TO::soundEffectLeaving}) {
        if (truckSound) {
            truckSound->Panning = 50;
        }
    }
    if (Parent) {
        Parent->resumeUpdates();
    }
    // The location is recorded only when no folder went missing, so a failed load is not counted
    // as done.
    if (!quittingForMissingFolder) {
        LastLoadedLevelID = location->ID;
    }
}
