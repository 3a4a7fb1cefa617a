// The day's report form: satisfaction, the day's material figures, the score
// and the totals, a message for the outcome and the buttons that lead on,
// all written in the form's handwriting. It plays the end-of-day tune once.
#include <cstdlib>
#include <string>

#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/widgets/DialogButton.h"
#include "dialogs/widgets/DialogPicture.h"
#include "dialogs/widgets/DialogText.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "platform/base/Numbers.h"
#include "screens/ScreenHost.h"
#include "services/HighScores.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

namespace {

// The line break placed between the phrases of each message below; each message is split into
// short lines with this single character of code 13.
const std::string CR(1, char(13));

// Used both as the height of every one-line field and as the handwriting font's line spacing, so
// that one line of text fills a field exactly.
constexpr int32_t kFormLineSpacing = 28;
constexpr int32_t kButtonTop = 539;
constexpr int32_t kEndOfGameButtonWidth = 150;
constexpr int32_t kEndOfGameButtonHeight = 30;
// Two buttons sit at 390 and 563, each 150 wide, so they span 390 to 540 and 563 to 713. A lone
// button takes 476, which is midway: (390 + 563) / 2 = 476.5, cut to 476.
constexpr int32_t kButtonLeftOfTwo = 390;
constexpr int32_t kButtonAlone = 476;
constexpr int32_t kButtonRightOfTwo = 563;

// Shown when a career day ends with no eco-points left, and also after a free-play day that set no
// record.
const std::string kEcoPointsMessage =
    "Sorry, you lost all your" + CR + "eco-points. An unfilled" + CR + "truck or throwing away" +
    CR + "useable garbage will cost" + CR + "you your eco-points." + CR + "Better luck next time.";
const std::string kRecordMessage = "Congratulations, we set" + CR + "a new high record.";

// The quota is written as plain digits with no grouping, unlike FormAmount. A quota of 5000 gives
// "Goal of " followed by the money sign and "5000,".
std::string GoalMissedMessage(int32_t quota) {
    return "We didn\u2019t reach today\u2019s" + CR + "Goal of " +
           SharedGameFunctions::CurrencySymbol() + std::to_string(quota) + "," + CR +
           "we have to keep trying to " + CR + "reach it.";
}

// What the form writes in, and where it adds.
struct Form {
    DialogHandler& host;
    // One font is made per dialog and shared by every text the form adds.
    std::shared_ptr<bitMapTextEnginev2> font;

    void Text(const std::string& name, const std::string& text, int32_t left, int32_t top,
              int32_t width, int32_t height, int32_t alignment) {
        host.Add(
            std::make_shared<DialogText>(name, text, left, top, width, height, font, alignment));
    }
    // A single row of handwriting whose height equals the font's line spacing.
    void Line(const std::string& name, const std::string& text, int32_t left, int32_t top,
              int32_t width, int32_t alignment) {
        Text(name, text, left, top, width, kFormLineSpacing, alignment);
    }
    // Every form button shares top 539 and a size of 150 x 30; only the left edge differs.
    void Button(const std::string& name, const std::string& caption, int32_t left, int32_t buttonID,
                bool isDefault, bool isCancel) {
        host.Add(std::make_shared<DialogButton>(name, caption, left, kButtonTop, kEndOfGameButtonWidth,
                                                kEndOfGameButtonHeight, buttonID, isDefault, isCancel));
    }
    void Quit(int32_t left) {
        Button("Quit", "Quit", left, DialogCodes::ButtonIDCancel, false, true);
    }
};

// An amount of money: the money sign, then whole units with the thousands
// grouped ("$12,500"); 0 reads "$0".
std::string FormAmount(double amount) {
    // The sign is removed from the digits and written after the money sign. For example, -1500
    // gives the money sign, then "-", then "1,500".
    const int64_t whole = toInt(amount);
    const std::string digits = std::to_string(std::llabs(whole));
    std::string text = SharedGameFunctions::CurrencySymbol();
    if (whole < 0) {
        text += '-';
    }
    // For "12500" (5 digits), a comma goes before index i when (5 - i) % 3 == 0. That happens only
    // at i = 2, giving "12,500". For "500", the only match is i = 0, which is excluded, so no
    // comma is added.
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma before each group of three digits but the first.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

// The share of trucks that left satisfied, as "75%".
std::string SatisfactionFigure(int32_t satisfied, int32_t unsatisfied) {
    // The two counts are summed as doubles, so adding two large int32 values cannot overflow. For
    // example, 3 satisfied and 1 unsatisfied give 3 / 4 * 100 = 75%.
    const double total = double(satisfied) + double(unsatisfied);
    // With no truck gone at all there is no share to give: 0%.
    int32_t share = total == 0 ? 0 : toInt(double(satisfied) / total * 100.0);
    // Keeps the figure within 0 to 100 even if either count is negative.
    if (share < 0) {
        share = 0;
    } else if (share > 100) {
        share = 100;
    }
    return std::to_string(share) + "%";
}

}  // namespace

void BuildEndOfGameDialog(DialogHandler& host) {
    using C = DialogCodes;
    // If any link from host to level is missing, the dialog is left with nothing added.
    if (!host.Parent || !host.Parent->Game || !host.Parent->Game->CurrentGame ||
        !host.Parent->Game->CurrentGame->CurrentLevel) {
        return;  // no day has been played
    }
    TheGameCoreObject& game = *host.Parent->Game;
    const CurrentGameSettings& day = *game.CurrentGame;
    const SubLevelObject& level = *day.CurrentLevel;
    // Every day is played by a player; without one the totals read as a
    // new player's.
    const std::shared_ptr<UserProfileObject> player = SharedGameFunctions::CurrentProfile
                                                          ? SharedGameFunctions::CurrentProfile
                                                          : std::make_shared<UserProfileObject>();
    const UserProfileObject& profile = *player;

    Form form{host, std::make_shared<bitMapTextEnginev2>(
                        SharedGameFunctions::myFontsFolder().Child("formHandwriting.pwff"))};
    // Matches kFormLineSpacing so that multi-line text steps by the same 28 pixels a field is
    // tall.
    form.font->LineSpacing(kFormLineSpacing);

    // The outcome.
    const bool endless = level.isFreePlay;
    // The day's score is checked with true and the profile's running total with false. Only the
    // first is used in free play; the second is used only on a career day.
    const bool endlessRecord = SharedGameFunctions::isHighScore(toInt(day.Score), true);
    const bool careerRecord = SharedGameFunctions::isHighScore(toInt(profile.Score), false);
    const bool ecoPointsLost = !endless && day.ecoPoints <= 0;
    // A career day reaches its goal only with eco-points above zero and a score of at least the
    // quota. For example, with a quota of 5000, a score of exactly 5000 counts.
    const bool goalReached = !endless && !ecoPointsLost && day.Score >= level.Quota;
    // Picks the form picture. A free-play day counts as good only with a record; a career day
    // counts as good only when its goal is reached.
    const bool good = endless ? endlessRecord : goalReached;

    // Added before any text or button, so the rest of the form is laid over this full-screen
    // picture.
    auto formPicture = std::make_shared<DialogPicture>(
        game.loadGraphic(good ? "endOfGameForm.png" : "endOfGameFormBad.png"), 0, 0, 800, 600);
    host.Add(formPicture);
    form.Line("satisfaction", SatisfactionFigure(day.satisfiedCustomers, day.unSatisfiedCustomers),
              610, 161, 139, DialogText::AlignCenter);

    std::string message;
    // In free play, the totals are the day's own figures rather than the profile's, and the level
    // field reads "free".
    if (endless) {
        form.Line("levelNumber", "free", 360, 161, 100, DialogText::AlignCenter);
        form.Line("score", FormAmount(day.Score), 458, 161, 153, DialogText::AlignCenter);
        if (endlessRecord) {
            // A record makes "Continue" the default that leads to high-score entry, with Quit to
            // its left. Otherwise Quit stands alone in the middle.
            form.Button("continue", "Continue", kButtonRightOfTwo, C::ButtonIDEnterHighScore, true,
                        false);
            form.Quit(kButtonLeftOfTwo);
            message = kRecordMessage;
        } else {
            form.Quit(kButtonAlone);
            message = kEcoPointsMessage;
        }
        form.Line("totalScore", FormAmount(day.Score), 560, 440, 179, DialogText::AlignRight);
        form.Line("totalRecycled", day.recycledGarbage(), 560, 475, 179, DialogText::AlignRight);
    } else {
        // The level holds its location weakly. If the location is gone, the field reads like
        // "0-3"; location 2 with level 3 reads "2-3".
        const auto location = level.Level.lock();
        form.Line(
            "levelNumber",
            std::to_string(location ? location->Number : 0) + "-" + std::to_string(level.Number),
            370, 161, 100, DialogText::AlignCenter);
        form.Line("totalScore", FormAmount(profile.Score), 560, 440, 179, DialogText::AlignRight);
        form.Line("totalRecycled", profile.recycledGarbage(), 560, 475, 179,
                  DialogText::AlignRight);
        // A failed day earns the career nothing.
        form.Line("score", FormAmount(goalReached ? day.Score : 0), 458, 161, 153,
                  DialogText::AlignCenter);
        if (goalReached) {
            // The award picture is added only for a score strictly above ExpertQuota. It covers
            // the top right corner, x 641 to 800.
            if (day.Score > level.ExpertQuota) {
                host.Add(std::make_shared<DialogPicture>(
                    game.loadGraphic("endOfGameFormExpertAward.png"), 641, 0, 159, 251));
            }
            // More days follow: plain OK. On the last day, a career record leads to high-score
            // entry; otherwise "Done" sends ButtonIDLastDayDone.
            if (!day.isLastLevel()) {
                form.Button("continue", "Continue", kButtonAlone, C::ButtonIDOK, true, false);
            } else if (careerRecord) {
                form.Button("continue", "Continue", kButtonRightOfTwo, C::ButtonIDEnterHighScore,
                            true, false);
            } else {
                form.Button("continue", "Done", kButtonAlone, C::ButtonIDLastDayDone, true, false);
            }
            message = level.EndofLevelMessage;
        } else {
            // After a failed day, a career record is still offered unless the eco-points ran out;
            // otherwise "Retry" is the default, sending ButtonIDOK.
            if (!ecoPointsLost && careerRecord) {
                form.Button("continue", "Continue", kButtonRightOfTwo, C::ButtonIDEnterHighScore,
                            true, false);
            } else {
                form.Button("retry", "Retry", kButtonRightOfTwo, C::ButtonIDOK, true, false);
            }
            form.Quit(kButtonLeftOfTwo);
            message = ecoPointsLost ? kEcoPointsMessage : GoalMissedMessage(level.Quota);
        }
    }

    // These four counts are written for every outcome. On screen they read left to right as metal,
    // glass, plastic, paper, not in the order the lines are added.
    form.Line("glassLevel", std::to_string(day.sortedGlass), 449, 403, 88, DialogText::AlignCenter);
    form.Line("metalLevel", std::to_string(day.sortedMetal), 361, 403, 98, DialogText::AlignCenter);
    form.Line("paperLevel", std::to_string(day.sortedPaper), 653, 403, 108,
              DialogText::AlignCenter);
    form.Line("plasticLevel", std::to_string(day.sortedPlastic), 546, 403, 96,
              DialogText::AlignCenter);
    // The message field is 388 x 183, enough for the several CR-separated lines of the messages
    // above.
    form.Text("sttext3", message, 370, 205, 388, 183, DialogText::AlignLeft);

    // The tune plays only when the host has a music player, once, with no looping.
    if (host.MusicPlayer) {
        host.MusicPlayer->Play(SharedGameFunctions::mySoundsFolder().Child("endOfGame.mp3"),
                               MusicPlayerInterface::LoopingTypeOnce, true);
    }
}
