#pragma once

#include <cstdint>

// The codes of the dialog kinds and of the buttons' answers. The dialog host
// has them as its own (DialogHandler::PauseDialog); its callers may name
// them either way.
struct DialogCodes {
    // The sixteen kinds, in the order ShowDialog looks a code up.
    static constexpr int32_t BeginningOfGameDialog = 84658;
    static constexpr int32_t EndOfGameDialog = 0;
    static constexpr int32_t PauseDialog = 1;
    static constexpr int32_t UpgradeDialog = 4767;
    static constexpr int32_t LocationMapDialog = 3701;
    static constexpr int32_t CustomizeDialog = 1980;
    static constexpr int32_t PlayerNameDialog = 2379564;
    static constexpr int32_t ChangePlayerDialog = 9823640;
    static constexpr int32_t AwardWonDialog = 333739997;
    static constexpr int32_t MessageBoxDialog = 13242341;
    static constexpr int32_t MyAwardsDialog = 67578;
    static constexpr int32_t HighScoresDialog = 34675;
    static constexpr int32_t TruckIntroDialog = 856793475;
    static constexpr int32_t MainMenuDialog = 356283756;
    static constexpr int32_t ImageViewerDialog = 23854483;
    static constexpr int32_t QuitConfirmDialog = -1985240793;

    // The two common answers: the default button's and the cancel button's.
    static constexpr int32_t ButtonIDOK = -1;
    static constexpr int32_t ButtonIDCancel = -100;
    // The day intro's "Skip Tutorial".
    static constexpr int32_t ButtonIDSkipTutorial = 38047;
    // The main menu's buttons.
    static constexpr int32_t ButtonIDPlayFullGame = 1;
    static constexpr int32_t ButtonIDPlayEndlessGame = 2;
    static constexpr int32_t ButtonIDMenuCustomize = 3;
    static constexpr int32_t ButtonIDChangePlayer = 4;
    static constexpr int32_t ButtonIDMenuQuit = 5;
    static constexpr int32_t ButtonIDHighScores = 45;
    static constexpr int32_t ButtonIDAwards = 2394239;
    // The player list's buttons.
    static constexpr int32_t ButtonIDNewPlayer = 47;
    static constexpr int32_t ButtonIDRenamePlayer = 48;
    static constexpr int32_t ButtonIDRemovePlayer = 49;
    // The pause screen's "Customize".
    static constexpr int32_t ButtonIDPauseCustomize = 5;
    // The upgrade shop's buy buttons.
    static constexpr int32_t ButtonIDBuyConveyer = 3701;
    static constexpr int32_t ButtonIDBuyWasher = 3702;
    static constexpr int32_t ButtonIDBuyCompactor = 3703;
    static constexpr int32_t ButtonIDBuyStorage = 3704;
    // The end-of-day form's high-score "Continue" and last-day "Done".
    static constexpr int32_t ButtonIDEnterHighScore = 1971;
    static constexpr int32_t ButtonIDLastDayDone = 1987;
    // The award list's thumbnails answer this + the award's index.
    static constexpr int32_t ButtonIDAwardBase = 1980;
};
